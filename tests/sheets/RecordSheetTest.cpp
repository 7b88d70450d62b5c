// The record sheet drawn on a recording canvas.
#include "sheets/RecordSheet.h"
#include "model/MechDesign.h"
#include "sheets/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(RecordSheet, StartsWithThePagePenOfItsKind) {
    MechDesign d;
    NewDesign(d, TechIS, ForLoading::No);
    for (bool lance : {false, true}) {
        RecordingCanvas canvas;
        DrawRecordSheet(d, {false, lance}, {0, 0, 1.0}, canvas);
        ASSERT_FALSE(canvas.Ops.empty());
        EXPECT_EQ(canvas.Ops.front().What, CanvasOp::Kind::Pen);
        EXPECT_EQ(canvas.Ops.front().X1, lance ? 1 : 3);
    }
}

} // namespace
} // namespace kestrel
