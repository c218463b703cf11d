// TKIVReactor: what a button does when it is clicked.
//
// Contract: a button owns its reactor and deletes it with itself.
#pragma once

class TKIVReactor {
public:
    virtual ~TKIVReactor() = default;
    virtual void React() = 0;
};
