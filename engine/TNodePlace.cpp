// The placement engine: TNode::Place, TNode::PlacePort and the calls into the report's node and port
// methods.
//
// The trace goes to PlaceLog while it is open. Each Place keeps the stream it found in a local, puts a
// two-blank indenting layer over it for the node's ports, children and method calls, and puts the very
// stream it found back on the way out (also when an exception leaves), so nested placements unwind their
// layers in order; the trace switches wait until the layout ends (core/TraceState.h).
#include "qdl/TNode.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <ostream>

#include "canvas/TCanvas.h"
#include "core/BusyScope.h"
#include "core/TFlag.h"
#include "core/TStr.h"
#include "core/TraceState.h"
#include "core/indentstream.h"
#include "engine/TExEngine.h"
#include "engine/TPlacePar.h"
#include "qdl/TCallFrame.h"
#include "qdl/TCode.h"
#include "qdl/TNodeClass.h"
#include "qdl/TPort.h"
#include "qdl/TValue.h"

namespace {

// Counts every print-method call of the process, defined or not; 64 bits never wrap in a run.
uint64_t gPrintCallCounter = 0;

// One port placement may place at most this many children per child entry, plus a constant: a FindNext
// that keeps answering ids would otherwise never end.
constexpr int64_t kPortStepsPerChild = 16;
// With 10 child entries the limit is 10 * 16 + 1024 = 1184 placements. The constant keeps room for
// a port with few entries that places the same child many times.
constexpr int64_t kPortStepsExtra = 1024;

// A coordinate computed in 64 bits, clamped into the defined int32 range (never BadValue itself).
int32_t Saturate(int64_t v) {
    constexpr int64_t lo = int64_t(BadValue) + 1;
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(v, lo, hi));
}

// An undefined operand makes the result undefined, so BadValue is never used as a number.
// Otherwise the sum is formed in 64 bits and clamped: 2147483000 + 1000 gives 2147483647 instead
// of wrapping.
int32_t SaturatedAdd(int32_t a, int32_t b) {
    return a == BadValue || b == BadValue ? BadValue : Saturate(int64_t(a) + b);
}

int32_t SaturatedSub(int32_t a, int32_t b) {
    return a == BadValue || b == BadValue ? BadValue : Saturate(int64_t(a) - b);
}

// Each axis is handled by itself: an undefined x leaves y usable.
TVector Moved(const TVector& p, const TVector& by) {
    return TVector(SaturatedAdd(p.x, by.x), SaturatedAdd(p.y, by.y));
}

// The trace stream while the trace is on, else null.
std::ostream* Trace() {
    return PlaceLog;
}

// A missing canvas and a canvas without an occupation rectangle print the same text.
void PrintOccupation(std::ostream& out, TCanvas* canvas) {
    const TRect* occupied = canvas ? canvas->GetOccupation() : nullptr;
    if (occupied)
        out << *occupied;
    else
        out << "(NULL)";
}

// The indenting layer of one Place: installed over the stream found at the start, removed (that stream
// put back and flushed) by Remove or the destructor.
class TTraceLayer {
public:
    // With the trace off nothing is installed and On() stays false; Inner() and Outer() must not
    // be called then, as they dereference what is not there.
    explicit TTraceLayer(std::ostream* outer) : outer_(outer) {
        if (outer_) {
            layer_.emplace(outer_, "  ");
            // PlaceLog now points into this object, which is why it cannot be copied and must
            // restore the old stream before it goes.
            PlaceLog = &*layer_;
        }
    }
    ~TTraceLayer() { Remove(); }
    TTraceLayer(const TTraceLayer&) = delete;
    TTraceLayer& operator=(const TTraceLayer&) = delete;

    bool On() const { return layer_.has_value(); }
    std::ostream& Inner() { return *layer_; }
    std::ostream& Outer() { return *outer_; }
    // A second call does nothing, so Place can remove the layer early and leave the destructor to
    // cover the other exits. PlaceLog is put back before the layer is destroyed, so it never
    // points to a dead stream.
    void Remove() {
        if (!layer_)
            return;
        layer_->flush();
        PlaceLog = outer_;
        layer_.reset();
        outer_->flush();
    }

private:
    std::ostream* outer_;
    std::optional<indentstream> layer_;
};

// A Flag owned by the caller, passed by reference: the method's assignments land in value.
TValueHandle* FlagReference(TValue& value) {
    // The handle is built on the address of value, so value has to stay alive until the frame has
    // run.
    return new TValueHandle(&value, false);
}

TFlag FlagOf(const TValue& value) {
    return value.AsFlag();
}

} // namespace

// ---- node methods -------------------------------------------------------------------------------------

namespace {

// Port -1 stands for the node itself. A method that the table does not define is traced and
// skipped; it is not an error.
void CallStoreMethod(TCodeTable& codes, TNode* node, int32_t port, const char* name, const char* traceName) {
    TCode* method = codes.Find(name);
    if (std::ostream* t = Trace())
        *t << "CALL: " << traceName << "()" << (method ? "" : " UNDEFINED") << std::endl;
    if (!method)
        return;
    TCallFrame frame(method, node, port, nullptr);
    frame.Run();
    frame.End();
}

} // namespace

void TNode::CallStoreInitialState() {
    CallStoreMethod(Class()->codes, this, -1, "StoreInitialState", "Node::StoreInitialState");
}

void TNode::CallStorePageState() {
    CallStoreMethod(Class()->codes, this, -1, "StorePageState", "Node::StorePageState");
}

// Runs a method that takes the size and a flag reference, then turns the flag bits it left into
// TPlaceRet flags and its result into Rect. An undefined method gives back the default TPlaceRet,
// so the caller goes on as if nothing had been asked for.
TPlaceRet TNode::CallPrintMethod(const char* name, const TPlacePar& par) {
    TPlaceRet ret;
    // Taken once at the start: the CALL and CALL RETURNED lines carry the same number and can be
    // paired even when other calls are traced between them.
    const uint64_t n = gPrintCallCounter++;
    TCode* method = Class()->codes.Find(name);
    TValue flags{TFlag(0)};
    if (std::ostream* t = Trace()) {
        *t << "(#" << n << ") CALL: " << name << "(Par:" << par << " ObjId:" << uniqueId << ")";
        if (method) {
            *t << " Occup=";
            PrintOccupation(*t, par.canvas);
            *t << std::endl;
        } else {
            *t << " UNDEFINED -> ";
            t->flush();
        }
    }
    if (method) {
        TCallFrame frame(method, this, -1, par.canvas);
        frame.AddArgCopy(TValue(par.Size));
        frame.AddArg(FlagReference(flags));
        frame.Run();
        // The rectangle is fetched between Run and End, the order kept by the other calls here
        // that read a result.
        ret.Rect = frame.ResultRect();
        frame.End();
        // The bits are translated one by one: a method that leaves 0x0A (0x08 + 0x02) reports
        // Changed and NeedMore, but not Done.
        const TFlag f = FlagOf(flags);
        if (f.Query(0x08))
            ret.Set(TPlaceRet::Changed);
        if (f.Query(0x01))
            ret.Set(TPlaceRet::Done);
        if (f.Query(0x02))
            ret.Set(TPlaceRet::NeedMore);
    }
    if (std::ostream* t = Trace()) {
        *t << "(#" << n << ") CALL RETURNED: " << name << "(Par:" << par << " ObjId:" << uniqueId
           << " Flag:" << FlagOf(flags) << ") -> " << ret << " Occup=";
        PrintOccupation(*t, par.canvas);
        *t << std::endl;
    }
    return ret;
}

// ---- port methods -------------------------------------------------------------------------------------

void TNodePort::CallStoreInitialState() {
    // The code comes from the port's own table, while the frame runs on the node with this port's
    // index.
    CallStoreMethod(port->codes, node, portIndex, "StoreInitialState", "StoreInitialState");
}

void TNodePort::CallStorePageState() {
    CallStoreMethod(port->codes, node, portIndex, "StorePageState", "StorePageState");
}

namespace {

// FindFirst (prev < 0 and !isNext) or FindNext: the id the method answers, -1 when it is undefined.
int32_t CallFind(TNodePort& np, bool isNext, int32_t prev, TFlag& whyIsBad) {
    const char* name = isNext ? "FindNext" : "FindFirst";
    TCode* method = np.port->codes.Find(name);
    if (std::ostream* t = Trace()) {
        *t << "CALL: " << name << "(";
        if (isNext)
            *t << "Prev:" << TId(prev) << ", ";
        *t << "WhyIsBad:" << whyIsBad << (method ? ") -> " : ") UNDEFINED -> ");
        t->flush();
    }
    // Stays -1 when the method is undefined, which ends the loop in PlacePort; whyIsBad then keeps
    // the caller's bits.
    int32_t id = -1;
    if (method) {
        // Starts from the caller's bits, so FindNext can see in 0x04 whether the child just placed
        // was done. What the method leaves is copied back to whyIsBad after the run.
        TValue flag{whyIsBad};
        TCallFrame frame(method, np.node, np.portIndex, nullptr);
        if (isNext)
            frame.AddArgCopy(TValue(TId(prev)));
        frame.AddArg(FlagReference(flag));
        frame.Run();
        id = frame.ResultId().index;
        frame.End();
        whyIsBad = FlagOf(flag);
    }
    if (std::ostream* t = Trace())
        *t << TId(id) << " " << whyIsBad << std::endl;
    return id;
}

} // namespace

int32_t TNodePort::CallFindFirst(TFlag& whyIsBad) {
    return CallFind(*this, false, -1, whyIsBad);
}

int32_t TNodePort::CallFindNext(int32_t prev, TFlag& whyIsBad) {
    return CallFind(*this, true, prev, whyIsBad);
}

// Runs on parent's stack (the node whose port places the child), which is this port's node.
TRect TNodePort::CallCalcRect(int32_t id, const TPlacePar& par, TNode* parent) {
    TNode* const owner = parent ? parent : node;
    TCode* method = port->codes.Find("CalcRect");
    if (std::ostream* t = Trace()) {
        *t << "CALL: CalcRect(Element:" << TId(id) << ", Par:" << par << " ObjId:" << owner->uniqueId
           << (method ? ") -> " : ") UNDEFINED -> ");
        t->flush();
    }
    // Without a method this default rectangle is the answer, and PlacePort judges it by IsValid
    // like any other.
    TRect rect;
    if (method) {
        TCallFrame frame(method, owner, portIndex, par.canvas);
        frame.AddArgCopy(TValue(TId(id)));
        frame.AddArgCopy(TValue(par.Size));
        frame.Run();
        rect = frame.ResultRect();
        frame.End();
    }
    if (std::ostream* t = Trace())
        *t << rect << std::endl;
    return rect;
}

// ---- placement ----------------------------------------------------------------------------------------

TPlaceRet TNode::Place(const TPlacePar& par) {
    // Trace switches wait until the layer below is gone (declared first, so it ends last).
    TBusyScope layout;
    std::ostream* const outer = PlaceLog;
    if (outer)
        *outer << "Placing " << Class()->name << " UniqId:" << uniqueId << " Par:" << par << std::endl;
    TTraceLayer layer(outer);
    try {
        TPlaceRet ret;
        const TPlacePar p = par;
        TNodeClass* cls = Class();

        if (lastPass < p.FirstPassEver)
            CallStoreInitialState();
        if (lastPass < p.FirstPassOfPage) {
            CallStorePageState();
            ret.Set(TPlaceRet::Changed);
            if (std::ostream* t = Trace())
                *t << "Node set changed because of FirstPassOfPage" << std::endl;
        }
        lastPass = p.CurrPass;

        region.SetBounds(TRect(TVector(0, 0), Moved(TVector(0, 0), p.Size)));
        TRegion before;
        before.BuildFrom(region);
        if (std::ostream* t = Trace())
            *t << "Obj UniqId:" << uniqueId << " New pass "
               << "- IsChanged:" << 0 << std::endl;

        if (p.canvas) {
            if (p.IsPrinting())
                p.canvas->EnableOutput();
            else
                p.canvas->DisableOutput();
        }
        if (std::ostream* t = Trace()) {
            *t << "Region: ";
            region.Print(*t);
            *t << "Region1: ";
            before.Print(*t);
            t->flush();
        }

        ret.Set(TPlaceRet::Done);
        oldRegion = region;
        region.Clear();

        const TPlaceRet pre = CallPrintMethod("PrePrintNode", p);
        if (std::ostream* t = Trace())
            *t << "Executed PrePrintNode - LocalRet=" << pre << " MyPar=" << p
               << " StalledCounter=" << stalledCounter << std::endl;
        region.AddRect(-1, pre.Rect, -1);

        bool changed = false;
        const int32_t ports = cls->ports.Count();
        if (pre.Has(TPlaceRet::NeedMore)) {
            ret.Clear(TPlaceRet::Done);
            changed = ret.Has(TPlaceRet::Changed);
            for (int32_t i = 0; i < ports; ++i)
                PlacePort(p, i, true);
            if (stalledCounter < std::numeric_limits<int32_t>::max())
                ++stalledCounter;
            if (stalledCounter > 100)
                ret.Set(TPlaceRet::Stalled);
        } else {
            stalledCounter = 0;
            for (int32_t i = 0; i < ports; ++i) {
                if (std::ostream* t = Trace())
                    *t << "Port:" << i << " (" << cls->Port(i)->name << ")" << std::endl;
                const TPlaceRet r = PlacePort(p, i, false);
                if (r.Has(TPlaceRet::Stalled))
                    ret.Set(TPlaceRet::Stalled);
                if (r.Has(TPlaceRet::Changed)) {
                    changed = true;
                    if (std::ostream* t = Trace())
                        *t << "Object " << uniqueId << " set changed because Port [" << i << "] changed"
                           << std::endl;
                }
                if (!r.Has(TPlaceRet::Done))
                    ret.Clear(TPlaceRet::Done);
            }
            const TPlaceRet post = CallPrintMethod("PostPrintNode", p);
            region.AddRect(-1, post.Rect, -1);
        }

        if (!changed) {
            TRegion after;
            after.BuildFrom(region);
            if (std::ostream* t = Trace()) {
                *t << "Region: ";
                region.Print(*t);
                *t << "Region2: ";
                after.Print(*t);
                t->flush();
            }
            if (!after.SameSet(before)) {
                changed = true;
                if (std::ostream* t = Trace())
                    *t << "Object " << uniqueId << " set changed because regions changed" << std::endl;
            }
        }
        if (!p.IsPrinting() && changed)
            ret.Set(TPlaceRet::Changed);
        ret.Rect = region.MinRect();

        if (layer.On()) {
            layer.Remove();
            *outer << "Done Placing UniqId:" << uniqueId << " Ret:" << ret << std::endl;
        }
        return ret;
    } catch (...) {
        if (layer.On()) {
            std::ostream& t = layer.Inner();
            t << "\nSTACK OF OBJECT UniqId:" << uniqueId << "\n";
            stack.Dump(t);
            layer.Remove();
        }
        throw;
    }
}

// Asks the report's FindFirst and FindNext which child comes next, CalcRect where it goes, and
// places it there, until an id below 0 or an invalid rectangle ends the loop. Each child's
// rectangle is entered in the node's region.
TPlaceRet TNode::PlacePort(const TPlacePar& par, int32_t portIndex, bool passOnly) {
    TPlaceRet ret;
    TNodePort np(this, portIndex);
    const size_t slot = static_cast<size_t>(portIndex);
    // Checked before the counter is touched; a negative index turns into a huge size_t and is
    // refused too.
    if (slot >= passCounters.size())
        throw TExPlaceError("a port without a pass counter");

    // The same tests as for the node in Place, but with a counter for each port.
    if (passCounters[slot] < par.FirstPassEver)
        np.CallStoreInitialState();
    if (passCounters[slot] < par.FirstPassOfPage) {
        np.CallStorePageState();
        ret.Set(TPlaceRet::Changed);
        if (std::ostream* t = Trace())
            *t << "Port " << TId(portIndex) << " set changed because of FirstPassOfPage" << std::endl;
    }
    passCounters[slot] = par.CurrPass;
    // The counter is already up to date here, so a later placement on the same page does not store
    // the states again.
    if (passOnly)
        return ret;

    TFlag whyIsBad(0);
    int32_t id = np.CallFindFirst(whyIsBad);
    // Computed once, before report code runs in the loop, and in 64 bits so that the product
    // cannot overflow.
    const int64_t maxSteps = int64_t(children.Count()) * kPortStepsPerChild + kPortStepsExtra;
    int64_t steps = 0;
    bool leftEarly = false;
    while (id >= 0) {
        // The id comes from report code, so it is checked before it is used as an index.
        if (id >= children.Count()) {
            TStr msg;
            msg.Stream() << "Port " << uniqueId << "/" << np.port->name << " returns " << TId(id)
                         << " while this port has only " << children.Count() << " items\n";
            if (std::ostream* t = Trace())
                *t << "Exception! " << msg.c_str() << std::flush;
            throw TExPlaceError(msg.c_str());
        }
        // Exactly maxSteps children can be placed; the next one throws. The same id may come back
        // within that limit.
        if (++steps > maxSteps) {
            TStr msg;
            msg.Stream() << "Port " << uniqueId << "/" << np.port->name << " placed more than " << maxSteps
                         << " children in one placement\n";
            if (std::ostream* t = Trace())
                *t << "Exception! " << msg.c_str() << std::flush;
            throw TExPlaceError(msg.c_str());
        }
        if (std::ostream* t = Trace())
            *t << "Port " << uniqueId << "/" << TId(portIndex) << " working on id " << TId(id) << std::endl;
        const TRect rect = np.CallCalcRect(id, par, this);
        if (std::ostream* t = Trace())
            *t << "--->CalcRect for " << TId(id) << ": " << rect << std::endl;
        // The report's way to say that the child does not fit: the loop ends and Done stays unset,
        // even if 0x02 is clear.
        if (!rect.IsValid()) {
            leftEarly = true;
            break;
        }
        // Checked only once a child is to be placed, so a port without children needs no canvas.
        if (!par.canvas)
            throw TExPlaceError("no canvas to place children on");
        par.canvas->PushState();
        // The child draws from its own (0, 0); PopState below brings the port's origin back.
        par.canvas->MoveOrigin(rect.p1, 1);
        TPlacePar childPar = par;
        // A rectangle (10, 20)-(110, 70) gives the child the size (100, 50). Pass numbers, canvas
        // and flags are handed down unchanged, so the whole tree shares one CurrPass.
        childPar.Size = TVector(SaturatedSub(rect.p2.x, rect.p1.x), SaturatedSub(rect.p2.y, rect.p1.y));
        TPlaceRet r = children.Get(id)->Place(childPar);
        if (r.Has(TPlaceRet::Stalled))
            ret.Set(TPlaceRet::Stalled);
        // Back to this node's coordinates: for a child placed at (10, 20), its (0, 0)-(100, 30)
        // becomes (10, 20)-(110, 50).
        r.Rect = TRect(Moved(r.Rect.p1, rect.p1), Moved(r.Rect.p2, rect.p1));
        par.canvas->PopState();
        if (r.Has(TPlaceRet::Changed)) {
            ret.Set(TPlaceRet::Changed);
            if (std::ostream* t = Trace())
                *t << "Port " << TId(portIndex) << " set changed because Child [" << TId(id) << "] changed"
                   << std::endl;
        }
        region.AddRect(portIndex, r.Rect, id);
        // Set or cleared for each child, so that FindNext learns about the latest one and not
        // about an earlier one.
        if (r.Has(TPlaceRet::Done))
            whyIsBad.Set(0x04);
        else
            whyIsBad.Reset(0x04);
        id = np.CallFindNext(id, whyIsBad);
    }
    // Done needs a loop that ended with an id below 0 and bit 0x02 clear. A port whose FindFirst
    // is undefined is therefore done at once.
    if (!leftEarly && !whyIsBad.Query(0x02))
        ret.Set(TPlaceRet::Done);
    if (std::ostream* t = Trace())
        *t << "Port " << uniqueId << "/" << TId(portIndex) << " returns " << ret << std::endl;
    return ret;
}
