// The geometry, flag, region and port built-ins. None of them needs a canvas.
#include "core/TRect.h"
#include "core/TRegion.h"
#include "core/TVector.h"
#include "engine/SysArgs.h"
#include "engine/SysHandlers.h"
#include "engine/TExEngine.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClass.h"
#include "qdl/TPort.h"

namespace {

// A reader's rectangle: all four coordinates are checked before any is used.
const TRect& GoodRect(TSysArgs& a, int32_t i) {
    const TRect& r = a.Rect(i);
    if (!r.IsValid())
        TSysArgs::Reject("given rect is bad");
    return r;
}

// The point counterpart of GoodRect: the coordinate readers fetch through it, so an undefined
// point ends in a rejection rather than in a number that looks like a position.
const TVector& GoodPoint(TSysArgs& a, int32_t i) {
    const TVector& p = a.Point(i);
    if (!p.IsValid())
        TSysArgs::Reject("given point is bad");
    return p;
}

// Selector 0 picks the placement in progress; every other value (0.5 and NaN included) the previous one.
const TRegion& SelectedRegion(TSysArgs& a) {
    TNode& node = a.Node();
    // Negative zero compares equal to 0.0 and so still selects the current region.
    return a.Numeric(0) == 0.0 ? node.region : node.oldRegion;
}

// The built-ins below differ only in which corner (p1 top-left, p2 bottom-right) and which coordinate
// they touch, or which region search or flag operation they run.
using TCorner = TVector TRect::*;
using TCoord = int32_t TVector::*;

// The two member pointers are applied in turn: with corner &TRect::p2 and coord &TVector::y the
// result is p2.y of the checked rectangle. The call to GoodRect binds tighter than the member
// access, so the check comes first.
void ReadRectCoord(TEnvironment& env, TCorner corner, TCoord coord) {
    TSysArgs a(env);
    a.ResultNumber(GoodRect(a, 0).*corner.*coord);
}

void ReadRectCorner(TEnvironment& env, TCorner corner) {
    TSysArgs a(env);
    a.Result(TValue(GoodRect(a, 0).*corner));
}

void ReadPointCoord(TEnvironment& env, TCoord coord) {
    TSysArgs a(env);
    a.ResultNumber(GoodPoint(a, 0).*coord);
}

// Setters store what they are given, undefined values included.
void SetRectCoord(TEnvironment& env, TCorner corner, TCoord coord) {
    TSysArgs a(env);
    TRect& r = a.Rect(0);
    // There is no validity check, because an undefined rectangle may be filled in one coordinate
    // at a time. Int(1) has to succeed before anything is stored, so an argument of the wrong kind
    // leaves the rectangle as it was.
    r.*corner.*coord = a.Int(1);
}

void SetRectCorner(TEnvironment& env, TCorner corner) {
    TSysArgs a(env);
    TRect& r = a.Rect(0);
    r.*corner = a.Point(1);
}

void SetPointCoord(TEnvironment& env, TCoord coord) {
    TSysArgs a(env);
    TVector& p = a.Point(0);
    p.*coord = a.Int(1);
}

// RectSetHeight / RectSetWidth: the far coordinate := the near one + the extent, where an undefined near
// coordinate and an extent equal to the undefined value each count as -12345.
void SetRectExtent(TEnvironment& env, TCoord coord) {
    TSysArgs a(env);
    TRect& r = a.Rect(0);
    const int32_t extent = a.Int(1);
    // With p1.y = 10 and extent 5, p2.y becomes 15. With p1.y undefined and extent 20 it becomes
    // -12345 + 20 = -12325. p1 is only read, so an undefined near coordinate stays undefined.
    r.p2.*coord = WrapAdd(PlainCoord(r.p1.*coord), PlainCoord(extent));
}

void ChangeFlag(TEnvironment& env, void (TFlag::*change)(uint32_t)) {
    TSysArgs a(env);
    // This has to be a reference: the change is made in the argument itself, and that is the only
    // effect, since no result is stored.
    TFlag& f = a.Flag(0);
    (f.*change)(a.Mask64(1));
}

// RegionPortFirst / RegionPortLast (N s, I port).
void FindPortEntry(TEnvironment& env, int32_t (TRegion::*find)(int32_t) const) {
    TSysArgs a(env);
    const TRegion& region = SelectedRegion(a);
    // The search works on bare integers, so the port index is taken out of its TId and the answer
    // is wrapped in a new one. A negative answer is passed on to the report as it is, not turned
    // into an error.
    a.Result(TValue(TId((region.*find)(a.Id(1).index))));
}

// RegionPortNext / RegionPortPrev (N s, I port, I from).
void StepPortEntry(TEnvironment& env, int32_t (TRegion::*step)(int32_t, int32_t) const) {
    TSysArgs a(env);
    const TRegion& region = SelectedRegion(a);
    // Both ids are fetched in separate statements because C++ leaves the evaluation order of call
    // arguments open; this way the port is always checked before the starting position.
    const int32_t port = a.Id(1).index;
    const int32_t from = a.Id(2).index;
    a.Result(TValue(TId((region.*step)(port, from))));
}

} // namespace

// ---- rectangle and point readers --------------------------------------------------------------------

void SysRectX1(TEnvironment& env) {
    ReadRectCoord(env, &TRect::p1, &TVector::x);
}

void SysRectY1(TEnvironment& env) {
    ReadRectCoord(env, &TRect::p1, &TVector::y);
}

void SysRectX2(TEnvironment& env) {
    ReadRectCoord(env, &TRect::p2, &TVector::x);
}

void SysRectY2(TEnvironment& env) {
    ReadRectCoord(env, &TRect::p2, &TVector::y);
}

void SysRectTopLeft(TEnvironment& env) {
    ReadRectCorner(env, &TRect::p1);
}

void SysRectBottomRight(TEnvironment& env) {
    ReadRectCorner(env, &TRect::p2);
}

void SysRectSize(TEnvironment& env) {
    TSysArgs a(env);
    // The validity check keeps undefined coordinates out of the size calculation; the height and
    // width readers rely on it in the same way.
    a.Result(TValue(GoodRect(a, 0).Size()));
}

void SysRectHeight(TEnvironment& env) {
    TSysArgs a(env);
    a.ResultNumber(GoodRect(a, 0).Height());
}

void SysRectWidth(TEnvironment& env) {
    TSysArgs a(env);
    a.ResultNumber(GoodRect(a, 0).Width());
}

void SysRectContains(TEnvironment& env) {
    TSysArgs a(env);
    // Both rectangles are fetched before either is tested, so a second argument of the wrong kind
    // is reported ahead of a bad first rectangle. The tests are written out here instead of using
    // GoodRect so that the message tells which of the two is bad.
    const TRect& container = a.Rect(0);
    const TRect& contained = a.Rect(1);
    if (!container.IsValid())
        TSysArgs::Reject("given container rect is bad");
    if (!contained.IsValid())
        TSysArgs::Reject("given contained rect is bad");
    a.ResultTruth(container.Contains(contained));
}

void SysPointX(TEnvironment& env) {
    ReadPointCoord(env, &TVector::x);
}

void SysPointY(TEnvironment& env) {
    ReadPointCoord(env, &TVector::y);
}

// ---- tests --------------------------------------------------------------------------------------------

void SysRectIsBad(TEnvironment& env) {
    TSysArgs a(env);
    // Fetched with Rect and not GoodRect: a bad rectangle is what the caller asks about, so it
    // must give a true answer and not a rejection.
    a.ResultTruth(!a.Rect(0).IsValid());
}

void SysPointIsBad(TEnvironment& env) {
    TSysArgs a(env);
    a.ResultTruth(!a.Point(0).IsValid());
}

void SysFlagQuery(TEnvironment& env) {
    TSysArgs a(env);
    // A copy is enough here, as the query stores nothing back; ChangeFlag needs the reference
    // instead.
    TFlag flags = a.Flag(0);
    a.ResultTruth(flags.Query(a.Mask64(1)));
}

// ---- setters ------------------------------------------------------------------------------------------

void SysRectSetX1(TEnvironment& env) {
    SetRectCoord(env, &TRect::p1, &TVector::x);
}

void SysRectSetY1(TEnvironment& env) {
    SetRectCoord(env, &TRect::p1, &TVector::y);
}

void SysRectSetX2(TEnvironment& env) {
    SetRectCoord(env, &TRect::p2, &TVector::x);
}

void SysRectSetY2(TEnvironment& env) {
    SetRectCoord(env, &TRect::p2, &TVector::y);
}

void SysRectSetTopLeft(TEnvironment& env) {
    SetRectCorner(env, &TRect::p1);
}

void SysRectSetBottomRight(TEnvironment& env) {
    SetRectCorner(env, &TRect::p2);
}

void SysRectSetSize(TEnvironment& env) {
    TSysArgs a(env);
    TRect& r = a.Rect(0);
    const TVector size = a.Point(1);
    // p2 is computed from p1 as it is now, so the top-left corner has to be set before the size.
    // Moving p1 afterwards leaves p2 in place and thereby changes the size. The same order applies
    // to RectSetHeight and RectSetWidth.
    r.p2 = TVector::Add(r.p1, size);
}

void SysRectSetHeight(TEnvironment& env) {
    SetRectExtent(env, &TVector::y);
}

void SysRectSetWidth(TEnvironment& env) {
    SetRectExtent(env, &TVector::x);
}

void SysRectSetBad(TEnvironment& env) {
    TSysArgs a(env);
    // A default-constructed TRect is the undefined one, so RectIsBad answers true for this
    // variable afterwards.
    a.Rect(0) = TRect();
}

void SysPointSet(TEnvironment& env) {
    TSysArgs a(env);
    TVector& p = a.Point(0);
    // Both numbers are fetched before the point is written, so a failure on the second one cannot
    // leave a point with only x changed.
    const int32_t x = a.Int(1);
    const int32_t y = a.Int(2);
    p = TVector(x, y);
}

void SysPointSetX(TEnvironment& env) {
    SetPointCoord(env, &TVector::x);
}

void SysPointSetY(TEnvironment& env) {
    SetPointCoord(env, &TVector::y);
}

void SysPointSetBad(TEnvironment& env) {
    TSysArgs a(env);
    a.Point(0) = TVector();
}

void SysFlagSet(TEnvironment& env) {
    ChangeFlag(env, &TFlag::Set);
}

void SysFlagReset(TEnvironment& env) {
    ChangeFlag(env, &TFlag::Reset);
}

// ---- regions ------------------------------------------------------------------------------------------

void SysRegionMinRect(TEnvironment& env) {
    TSysArgs a(env);
    a.Result(TValue(SelectedRegion(a).MinRect()));
}

void SysRegionContainer(TEnvironment& env) {
    TSysArgs a(env);
    a.Result(TValue(SelectedRegion(a).Bounds()));
}

void SysRegionPortRect(TEnvironment& env) {
    TSysArgs a(env);
    const TRegion& region = SelectedRegion(a);
    a.Result(TValue(region.PortRect(a.Id(1).index)));
}

// An entry index outside the region answers as "nothing there": an undefined rectangle, or -1.
void SysRegionGet(TEnvironment& env) {
    TSysArgs a(env);
    const TRegion& region = SelectedRegion(a);
    const TPortRect* entry = region.Entry(a.Id(1).index);
    // The undefined rectangle is an ordinary result that the report can test with RectIsBad; the
    // coordinate readers would reject it.
    a.Result(TValue(entry ? entry->rect : TRect()));
}

void SysRegionObjectId(TEnvironment& env) {
    TSysArgs a(env);
    const TRegion& region = SelectedRegion(a);
    const TPortRect* entry = region.Entry(a.Id(1).index);
    a.Result(TValue(TId(entry ? entry->objectId : -1)));
}

void SysRegionQuery(TEnvironment& env) {
    TSysArgs a(env);
    const TRegion& region = SelectedRegion(a);
    // Unlike its two siblings above, this one takes the entry index as a Numeric, which is
    // truncated toward zero: 2.9 reads entry 2, and -0.5 reads entry 0 rather than answering -1.
    const TPortRect* entry = region.Entry(a.Int(1));
    a.Result(TValue(TId(entry ? entry->portId : -1)));
}

void SysRegionPortFirst(TEnvironment& env) {
    FindPortEntry(env, &TRegion::PortFirst);
}

void SysRegionPortLast(TEnvironment& env) {
    FindPortEntry(env, &TRegion::PortLast);
}

void SysRegionPortNext(TEnvironment& env) {
    StepPortEntry(env, &TRegion::PortNext);
}

void SysRegionPortPrev(TEnvironment& env) {
    StepPortEntry(env, &TRegion::PortPrev);
}

// ---- ports and children -------------------------------------------------------------------------------

void SysThisPortFirst(TEnvironment& env) {
    TSysArgs a(env);
    // The port is not an argument: it comes from the environment the code runs in, so the first
    // and next calls of one walk must be made from the same port.
    a.Result(TValue(TId(a.Node().children.FirstOfPort(env.port))));
}

void SysThisPortNext(TEnvironment& env) {
    TSysArgs a(env);
    const int32_t prev = a.Id(0).index;
    // A walk can only go on from a real child, so a loop has to test the id it holds before asking
    // for the next one. The error is a TExPlaceError, which a handler for TExSysCallError alone
    // does not catch.
    if (prev < 0)
        throw TExPlaceError("system function NextOfPort: called with 'Prev'==BAD");
    a.Result(TValue(TId(a.Node().children.NextOfPort(env.port, prev))));
}

void SysThisPortId(TEnvironment& env) {
    TSysArgs a(env);
    a.Result(TValue(TId(env.port)));
}

void SysPortId(TEnvironment& env) {
    TSysArgs a(env);
    const char* name = a.Text(0);
    // The name is looked up in the port list of the node's class, not in the node itself, so nodes
    // of one class get the same id for a name.
    a.Result(TValue(TId(a.Node().Class()->ports.IndexOf(name))));
}
