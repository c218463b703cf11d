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
const TRect& GoodRect(TSysArgs& a, int32_t i, const char* reason = "given rect is bad") {
    const TRect& r = a.Rect(i);
    if (!r.IsValid())
        TSysArgs::Reject(reason);
    return r;
}

const TVector& GoodPoint(TSysArgs& a, int32_t i) {
    const TVector& p = a.Point(i);
    if (!p.IsValid())
        TSysArgs::Reject("given point is bad");
    return p;
}

// Selector 0 picks the placement in progress; every other value (0.5 and NaN included) the previous one.
const TRegion& SelectedRegion(TSysArgs& a) {
    TNode& node = a.Node();
    return a.Numeric(0) == 0.0 ? node.region : node.oldRegion;
}

} // namespace

// ---- rectangle and point readers --------------------------------------------------------------------

void SysRectX1(TEnvironment& env) {
    TSysArgs a(env);
    a.ResultNumber(GoodRect(a, 0).p1.x);
}

void SysRectY1(TEnvironment& env) {
    TSysArgs a(env);
    a.ResultNumber(GoodRect(a, 0).p1.y);
}

void SysRectX2(TEnvironment& env) {
    TSysArgs a(env);
    a.ResultNumber(GoodRect(a, 0).p2.x);
}

void SysRectY2(TEnvironment& env) {
    TSysArgs a(env);
    a.ResultNumber(GoodRect(a, 0).p2.y);
}

void SysRectTopLeft(TEnvironment& env) {
    TSysArgs a(env);
    a.Result(TValue(GoodRect(a, 0).p1));
}

void SysRectBottomRight(TEnvironment& env) {
    TSysArgs a(env);
    a.Result(TValue(GoodRect(a, 0).p2));
}

void SysRectSize(TEnvironment& env) {
    TSysArgs a(env);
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
    const TRect& container = a.Rect(0);
    const TRect& contained = a.Rect(1);
    if (!container.IsValid())
        TSysArgs::Reject("given container rect is bad");
    if (!contained.IsValid())
        TSysArgs::Reject("given contained rect is bad");
    a.ResultTruth(container.Contains(contained));
}

void SysPointX(TEnvironment& env) {
    TSysArgs a(env);
    a.ResultNumber(GoodPoint(a, 0).x);
}

void SysPointY(TEnvironment& env) {
    TSysArgs a(env);
    a.ResultNumber(GoodPoint(a, 0).y);
}

// ---- tests --------------------------------------------------------------------------------------------

void SysRectIsBad(TEnvironment& env) {
    TSysArgs a(env);
    a.ResultTruth(!a.Rect(0).IsValid());
}

void SysPointIsBad(TEnvironment& env) {
    TSysArgs a(env);
    a.ResultTruth(!a.Point(0).IsValid());
}

void SysFlagQuery(TEnvironment& env) {
    TSysArgs a(env);
    TFlag flags = a.Flag(0);
    a.ResultTruth(flags.Query(a.Mask64(1)));
}

// ---- setters ------------------------------------------------------------------------------------------

void SysRectSetX1(TEnvironment& env) {
    TSysArgs a(env);
    TRect& r = a.Rect(0);
    r.p1.x = a.Int(1);
}

void SysRectSetY1(TEnvironment& env) {
    TSysArgs a(env);
    TRect& r = a.Rect(0);
    r.p1.y = a.Int(1);
}

void SysRectSetX2(TEnvironment& env) {
    TSysArgs a(env);
    TRect& r = a.Rect(0);
    r.p2.x = a.Int(1);
}

void SysRectSetY2(TEnvironment& env) {
    TSysArgs a(env);
    TRect& r = a.Rect(0);
    r.p2.y = a.Int(1);
}

void SysRectSetTopLeft(TEnvironment& env) {
    TSysArgs a(env);
    TRect& r = a.Rect(0);
    r.p1 = a.Point(1);
}

void SysRectSetBottomRight(TEnvironment& env) {
    TSysArgs a(env);
    TRect& r = a.Rect(0);
    r.p2 = a.Point(1);
}

void SysRectSetSize(TEnvironment& env) {
    TSysArgs a(env);
    TRect& r = a.Rect(0);
    const TVector size = a.Point(1);
    r.p2 = TVector::Add(r.p1, size);
}

// An undefined y1 (x1) and a height (width) equal to the undefined value each count as -12345.
void SysRectSetHeight(TEnvironment& env) {
    TSysArgs a(env);
    TRect& r = a.Rect(0);
    const int32_t h = a.Int(1);
    r.p2.y = WrapAdd(PlainCoord(r.p1.y), PlainCoord(h));
}

void SysRectSetWidth(TEnvironment& env) {
    TSysArgs a(env);
    TRect& r = a.Rect(0);
    const int32_t w = a.Int(1);
    r.p2.x = WrapAdd(PlainCoord(r.p1.x), PlainCoord(w));
}

void SysRectSetBad(TEnvironment& env) {
    TSysArgs a(env);
    a.Rect(0) = TRect();
}

void SysPointSet(TEnvironment& env) {
    TSysArgs a(env);
    TVector& p = a.Point(0);
    const int32_t x = a.Int(1);
    const int32_t y = a.Int(2);
    p = TVector(x, y);
}

void SysPointSetX(TEnvironment& env) {
    TSysArgs a(env);
    TVector& p = a.Point(0);
    p.x = a.Int(1);
}

void SysPointSetY(TEnvironment& env) {
    TSysArgs a(env);
    TVector& p = a.Point(0);
    p.y = a.Int(1);
}

void SysPointSetBad(TEnvironment& env) {
    TSysArgs a(env);
    a.Point(0) = TVector();
}

void SysFlagSet(TEnvironment& env) {
    TSysArgs a(env);
    TFlag& f = a.Flag(0);
    f.Set(a.Mask64(1));
}

void SysFlagReset(TEnvironment& env) {
    TSysArgs a(env);
    TFlag& f = a.Flag(0);
    f.Reset(a.Mask64(1));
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
    const TPortRect* entry = region.Entry(a.Int(1));
    a.Result(TValue(TId(entry ? entry->portId : -1)));
}

void SysRegionPortFirst(TEnvironment& env) {
    TSysArgs a(env);
    const TRegion& region = SelectedRegion(a);
    a.Result(TValue(TId(region.PortFirst(a.Id(1).index))));
}

void SysRegionPortLast(TEnvironment& env) {
    TSysArgs a(env);
    const TRegion& region = SelectedRegion(a);
    a.Result(TValue(TId(region.PortLast(a.Id(1).index))));
}

void SysRegionPortNext(TEnvironment& env) {
    TSysArgs a(env);
    const TRegion& region = SelectedRegion(a);
    const int32_t port = a.Id(1).index;
    const int32_t after = a.Id(2).index;
    a.Result(TValue(TId(region.PortNext(port, after))));
}

void SysRegionPortPrev(TEnvironment& env) {
    TSysArgs a(env);
    const TRegion& region = SelectedRegion(a);
    const int32_t port = a.Id(1).index;
    const int32_t before = a.Id(2).index;
    a.Result(TValue(TId(region.PortPrev(port, before))));
}

// ---- ports and children -------------------------------------------------------------------------------

void SysThisPortFirst(TEnvironment& env) {
    TSysArgs a(env);
    a.Result(TValue(TId(a.Node().children.FirstOfPort(env.port))));
}

void SysThisPortNext(TEnvironment& env) {
    TSysArgs a(env);
    const int32_t prev = a.Id(0).index;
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
    a.Result(TValue(TId(a.Node().Class()->ports.IndexOf(name))));
}
