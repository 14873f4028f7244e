/*
 * Checks that LiveSettings emits changed only when edit or replace actually alters the values. It
 * also checks that a snapshot is a separate copy that keeps its old values after later edits.
 */
#include "settings/LiveSettings.h"

#include <gtest/gtest.h>

using namespace kodrix;

TEST(LiveSettings, AnnouncesEditsThatChangeSomethingAndSnapshotsStayPut) {
    LiveSettings live(Settings{});
    int announced = 0;
    QObject::connect(&live, &LiveSettings::changed, [&announced] { ++announced; });

    const Settings before = live.snapshot();
    live.edit([](Settings &s) { s.height = 500; });
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(live.values().height, 500);
    // This test relies on 300 being the default-constructed height.
    EXPECT_EQ(before.height, 300) << "a snapshot does not follow later edits";

    live.edit([](Settings &s) { s.height = 500; });
    // Replacing the values with an equal snapshot counts as no change either.
    live.replace(live.snapshot());
    EXPECT_EQ(announced, 1) << "an edit that changes nothing is not announced";

    Settings other = live.snapshot();
    other.codecolor = QColor(255, 128, 0);
    live.replace(other);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(live.values().codecolor, QColor(255, 128, 0));
}
