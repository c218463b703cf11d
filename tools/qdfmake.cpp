// qdfmake SOURCE -o FILE.qdf: builds a QDF report from its text form (tools/README.md).
// Exit code 0 when the file was written, 1 for a bad command line or a fault in the source (the
// message names the line); nothing is left at FILE.qdf then.

#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "core/OEBase.h"
#include "core/TExBase.h"
#include "tools/TReportAuthor.h"

int main(int argc, char** argv) {
    std::string source, output;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc)
            output = argv[++i];
        else if (source.empty() && argv[i][0] != '-')
            source = argv[i];
        else
            source.clear(), output.clear(), i = argc;
    }
    if (source.empty() || output.empty()) {
        std::cerr << "usage: qdfmake SOURCE -o FILE.qdf\n";
        return 1;
    }
    try {
        MakeQdfFromFile(source, output);
        return 0;
    } catch (const TExBase& e) {
        e.Print(std::cerr) << "\n";
    } catch (const OEBase& e) {
        e.Print(std::cerr) << "\n";
    } catch (const std::exception& e) {
        std::cerr << source << ": " << e.what() << "\n";
    }
    return 1;
}
