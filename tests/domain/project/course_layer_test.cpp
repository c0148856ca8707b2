/*
 * Tests courses, layers and soil layers, the rows a wall panel owns. It checks their column order,
 * table names, zero defaults and cascade parent, and that LoadList fills each list for one saved
 * panel in a fixed order with its links set. The PanelCourses fixture checks how a panel gets
 * elevations and heights from its courses and the wall's facing unit. A layer uses these to turn a
 * stored zero elevation on a block facing into the top of its course.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/soil_layer.h"
#include "domain/support/srw_const.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/support/database_test.h"

namespace kelto::test {
namespace course_layer_test {

// Builds a facing unit of the given type and height, ready to be moved into a wall.
std::unique_ptr<TWallSRWUnit> Unit(int type, double height) {
    auto unit = std::make_unique<TWallSRWUnit>();
    unit->SetUnitType(type);
    unit->SetHeight(height);
    return unit;
}

// Lists field names in GetFieldList order, so the expectations below also fix the column order.
std::vector<std::string> ColumnNames(TLmDomain& obj) {
    TFieldList fields;
    obj.GetFieldList(fields);
    std::vector<std::string> names;
    for (const TIOField* f : fields) names.emplace_back(f->Name());
    return names;
}

TEST(PanelChildColumns, TablesDefaultsAndOwnerKeys) {
    TCourse course;
    TLayer layer;
    TSoilLayer soil;
    EXPECT_EQ(ColumnNames(course),
              (std::vector<std::string>{"oid", "Course", "Height", "BlockDepth", "PanelType", "WallPanelRef"}));
    EXPECT_EQ(ColumnNames(layer), (std::vector<std::string>{"oid", "Course", "Width", "Elevation", "WallPanelRef",
                                                            "WallReinforcementRef"}));
    EXPECT_EQ(ColumnNames(soil),
              (std::vector<std::string>{"oid", "Phi", "Gamma", "CValue", "Points", "IsWater", "WallPanelRef"}));
    EXPECT_EQ(TCourse::TableDef.TableName(), "Course");
    EXPECT_EQ(TLayer::TableDef.TableName(), "Layer");
    EXPECT_EQ(TSoilLayer::TableDef.TableName(), "SoilLayer");

    // Index 0 is the oid. Every other field of a fresh object must read as empty text or as a
    // number whose float and integer readings add to zero.
    for (TLmDomain* obj : std::initializer_list<TLmDomain*>{&course, &layer, &soil}) {
        EXPECT_FALSE(obj->Modified());
        for (std::size_t i = 1; i < obj->FieldCount(); ++i) {
            SCOPED_TRACE(obj->Field(i).Name());
            if (obj->Field(i).IsText())
                EXPECT_EQ(obj->Field(i).AsString(), "");
            else
                EXPECT_EQ(obj->Field(i).AsFloat() + obj->Field(i).AsInteger(), 0.0);
        }
    }
    // Only courses go with their panel's row.
    const auto cascade = [](const TTableDef& t) {
        // Reads the CascadeParent of each table's last column and turns a null into an empty
        // string.
        const char* parent = t.Columns.back().CascadeParent;
        return std::string(parent ? parent : "");
    };
    EXPECT_EQ(cascade(TCourse::TableDef), "WallPanel");
    EXPECT_EQ(cascade(TLayer::TableDef), "");
    EXPECT_EQ(cascade(TSoilLayer::TableDef), "");
}

class CourseLayerTest : public TDatabaseTest {};

TEST_F(CourseLayerTest, CoursesLoadByNumberLinkedAndModified) {
    TWallPanel panel;
    panel.Save();
    TWallPanel other;
    other.Save();
    // The courses are saved out of order (3, 1, 2) so that the loaded order 1, 2, 3 shows LoadList
    // sorts by course number.
    for (int number : {3, 1, 2}) {
        TCourse course(&panel);
        course.SetCourse(number);
        // Height is number / 10, so each loaded height still identifies its course after sorting.
        course.SetHeight(number / 10.0);
        course.Save();
    }
    // A course on a second panel must not appear in the first panel's list.
    TCourse(&other).Save();

    TCourseList list;
    TCourse::LoadList(&panel, list);
    ASSERT_EQ(list.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i]->Course(), static_cast<int>(i + 1));
        EXPECT_DOUBLE_EQ(list[i]->Height(), (i + 1) / 10.0);
        EXPECT_EQ(list[i]->WallPanel(), &panel);
        // Loaded objects come back with Modified set.
        EXPECT_TRUE(list[i]->Modified());
    }
    TWallPanel unsaved;
    // The list still holds three courses here. An unsaved panel leaves it empty, so LoadList
    // replaces the list's contents rather than appending.
    TCourse::LoadList(&unsaved, list);
    EXPECT_TRUE(list.empty());
}

TEST_F(CourseLayerTest, LayersLoadByElevationWithTheirWallReinforcement) {
    TWall wall;
    wall.Save();
    TWallReinforcement* a = wall.AddReinforcement();
    TWallReinforcement* b = wall.AddReinforcement();
    TWallReinforcement* gone = wall.AddReinforcement();
    wall.SaveReinforcements();
    TWallPanel panel(&wall);
    panel.Save();

    // The rows are stored at 1.2, 0.4, 0.8 and 1.6 and must load in ascending order. One row
    // points at a product that is removed before loading, and one names no product.
    const std::pair<double, TWallReinforcement*> stored[] = {{1.2, a}, {0.4, gone}, {0.8, b}, {1.6, nullptr}};
    for (const auto& [elevation, rein] : stored) {
        TLayer layer(&panel);
        layer.SetElevation(elevation);
        layer.SetWallReinforcement(rein);
        layer.Save();
    }
    const std::string goneOid = gone->OID();
    // The layer row already holds this product's OID. After removal, the link cannot be found in
    // the wall's list but the stored reference survives.
    wall.WallReinforcements().Remove(gone);
    // An unsaved product has no OID: it must not claim the layer without one.
    wall.AddReinforcement();

    TLayerList list;
    TLayer::LoadList(&panel, list);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_DOUBLE_EQ(list[0]->StoredElevation(), 0.4);
    EXPECT_EQ(list[0]->WallReinforcement(), nullptr);
    // The pointer is null, but the reference column keeps the removed product's OID.
    EXPECT_EQ(list[0]->WallReinforcementRef(), goneOid);
    EXPECT_DOUBLE_EQ(list[1]->StoredElevation(), 0.8);
    EXPECT_EQ(list[1]->WallReinforcement(), b);
    EXPECT_DOUBLE_EQ(list[2]->StoredElevation(), 1.2);
    EXPECT_EQ(list[2]->WallReinforcement(), a);
    EXPECT_EQ(list[3]->WallReinforcement(), nullptr);
    for (const auto& layer : list) {
        EXPECT_EQ(layer->WallPanel(), &panel);
        EXPECT_TRUE(layer->Modified());
    }
}

TEST_F(CourseLayerTest, SoilLayersLoadUnderTheirPanel) {
    TWallPanel panel;
    panel.Save();
    TSoilLayer soil(&panel);
    soil.SetPhi(30);
    // The points text must round-trip unchanged.
    soil.SetPoints("0,0|10,-2");
    soil.SetIsWater(true);
    soil.Save();
    TWallPanel other;
    other.Save();
    TSoilLayer(&other).Save();

    TSoilLayerList list;
    TSoilLayer::LoadList(&panel, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->Points(), "0,0|10,-2");
    EXPECT_TRUE(list[0]->IsWater());
    EXPECT_EQ(list[0]->WallPanel(), &panel);
    EXPECT_TRUE(list[0]->Modified());
}

// A panel of four courses 0.20, 0.30 (deleted), 0.25 and 0.15 high on a wall
// whose facing unit is 0.2 high.
class PanelCourses : public ::testing::Test {
protected:
    void SetUp() override {
        Panel.SetWall(&Wall);
        // Each course is numbered by the list size at the time, so numbers run 0 to 3 and match
        // list indexes.
        for (double h : {0.20, 0.30, 0.25, 0.15})
            Panel.AddCourse(static_cast<int>(Panel.Courses().size()))->SetHeight(h);
        Panel.Courses()[1]->SetDeleted(true);
    }
    void Face(int type) { Wall.SetWallSRWUnit(Unit(type, 0.2)); }
    // Modified is cleared after setup so a test can see whether reading Elevation marks the layer.
    TLayer& Layer(int course, double elevation) {
        TLayer* layer = Panel.AddLayer();
        layer->SetCourse(course);
        layer->SetElevation(elevation);
        layer->SetModified(false);
        return *layer;
    }

    TWall Wall;
    TWallPanel Panel;
};

TEST_F(PanelCourses, ElevationAtSkipsDeletedCoursesAndCourseHeightDoesNot) {
    Face(utBlock);
    // ElevationAt(n) adds the heights of the first n list entries that are not deleted. 1 → 0.20;
    // 2 → 0.20, since index 1 is deleted; 3 → 0.20 + 0.25 = 0.45; 4 → 0.45 + 0.15 = 0.60. Zero and
    // negative numbers give 0.
    const std::pair<int, double> tops[] = {
        {-2, 0.0}, {0, 0.0},  {1, 0.20}, {2, 0.20},
        {3, 0.45}, {4, 0.60}, {5, 1.00}, // beyond the list: 5 unit heights, the stored courses ignored
    };
    for (const auto& [crs, top] : tops) {
        SCOPED_TRACE(crs);
        EXPECT_NEAR(Panel.ElevationAt(crs), top, 1e-12);
    }
    // CourseHeight takes a list index and returns a deleted course's height too. Outside the list,
    // on either side, it returns the unit's height.
    EXPECT_DOUBLE_EQ(Panel.CourseHeight(1), 0.30);
    EXPECT_DOUBLE_EQ(Panel.CourseHeight(3), 0.15);
    EXPECT_DOUBLE_EQ(Panel.CourseHeight(4), 0.2);
    EXPECT_DOUBLE_EQ(Panel.CourseHeight(-1), 0.2);
}

TEST_F(PanelCourses, WithoutAFacingUnitOnlyTheUnitHeightIsRefused) {
    EXPECT_NEAR(Panel.ElevationAt(4), 0.60, 1e-12);
    EXPECT_EQ(Panel.ElevationAt(-1), 0.0);
    EXPECT_DOUBLE_EQ(Panel.CourseHeight(0), 0.20);
    // Only numbers beyond the four courses need the unit's height, so only they raise without a
    // unit.
    for (int crs : {5, 9}) {
        try {
            Panel.ElevationAt(crs);
            ADD_FAILURE() << crs;
        } catch (const TKeltoException& e) {
            EXPECT_STREQ(e.what(), "The wall has no facing unit");
        }
    }
    EXPECT_THROW(Panel.CourseHeight(4), TKeltoException);
    EXPECT_THROW(Panel.CourseHeight(-1), TKeltoException);

    // A layer reads its stored value when there is no unit to ask.
    TLayer& layer = Layer(3, 0.0);
    EXPECT_EQ(layer.Elevation(), 0.0);
    EXPECT_FALSE(layer.Modified());
}

TEST_F(PanelCourses, BlockLayerAtZeroTakesTheTopOfItsCourse) {
    Face(utBlock);
    // On a block facing, a zero elevation on course 3 resolves to ElevationAt(3) = 0.45. That
    // value is stored and the layer is marked modified.
    TLayer& onCourse = Layer(3, 0.0);
    EXPECT_NEAR(onCourse.Elevation(), 0.45, 1e-12);
    EXPECT_NEAR(onCourse.StoredElevation(), 0.45, 1e-12);
    EXPECT_TRUE(onCourse.Modified());
    // Resolved once: later course changes do not move it.
    Panel.Courses()[0]->SetHeight(1.0);
    EXPECT_NEAR(onCourse.Elevation(), 0.45, 1e-12);

    // Course 0 resolves to 0, which stays zero. Each read therefore resolves again and marks the
    // layer modified again, as the two passes show.
    TLayer& unplaced = Layer(0, 0.0);
    for (int read = 0; read < 2; ++read) {
        unplaced.SetModified(false);
        EXPECT_EQ(unplaced.Elevation(), 0.0);
        EXPECT_TRUE(unplaced.Modified());
    }

    // A nonzero stored elevation is taken as is, and reading it marks nothing.
    TLayer& placed = Layer(3, 0.7);
    EXPECT_EQ(placed.Elevation(), 0.7);
    EXPECT_FALSE(placed.Modified());

    // A layer with no panel has no course list to consult and reads 0.
    TLayer orphan;
    orphan.SetCourse(2);
    EXPECT_EQ(orphan.Elevation(), 0.0);
}

TEST_F(PanelCourses, OtherFacingsKeepAZeroElevation) {
    // Only block facings resolve a zero elevation; every other type here reads it unchanged and
    // unmodified.
    for (int type : {utPanel, utWireMesh, utGabion, utBagWork}) {
        SCOPED_TRACE(type);
        Face(type);
        TLayer& layer = Layer(3, 0.0);
        EXPECT_EQ(layer.Elevation(), 0.0);
        EXPECT_FALSE(layer.Modified());
    }
}

// The two layers at 0.4 (widths 2 and 4) keep their insertion order. The course-3 layer sorts by
// its resolved 0.45, which is stored while sorting.
TEST_F(PanelCourses, SortLayersByResolvedElevationKeepingTies) {
    Face(utBlock);
    Layer(0, 1.2).SetWidth(1);
    Layer(0, 0.4).SetWidth(2);
    Layer(0, 0.8).SetWidth(3);
    Layer(0, 0.4).SetWidth(4);
    Layer(3, 0.0).SetWidth(5); // resolves to 0.45
    Panel.SortLayers();
    std::vector<double> widths;
    for (const auto& layer : Panel.Layers()) widths.push_back(layer->Width());
    EXPECT_EQ(widths, (std::vector<double>{2, 4, 5, 3, 1}));
    EXPECT_NEAR(Panel.Layers()[2]->StoredElevation(), 0.45, 1e-12);
}

} // namespace course_layer_test
} // namespace kelto::test
