// The built-in names of the types and damage classes, against the service's own type
// and damage-class answers in the sample beside the project: each variant's name is the
// service's first in that variant's languages (the variant, the other one, English).
#include "rules/type_names.h"
#include "rules/type_chart.h"

#include "sample_answers.h"

#include <QString>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>

namespace velmoria {
namespace {

using nlohmann::json;

// Every answer of one kind in the sample (a listing has no `names` and is left out).
std::vector<json> sample_answers(const std::string& kind) {
    std::vector<json> answers;
    for (const auto& entry :
         std::filesystem::directory_iterator(testing::sample_dir() / "api/v2" / kind)) {
        std::ifstream file(entry.path() / "index.json");
        if (file) {
            json answer = json::parse(file);
            if (answer.contains("names")) {
                answers.push_back(std::move(answer));
            }
        }
    }
    return answers;
}

std::string first_name(const json& answer, SpanishVariant variant) {
    for (const std::string_view language : languages_for(variant)) {
        for (const json& entry : answer["names"]) {
            if (entry["language"]["name"] == language &&
                !entry["name"].get<std::string>().empty()) {
                return entry["name"];
            }
        }
    }
    return {};
}

class TypeNamesTest : public ::testing::Test {
protected:
    void SetUp() override { VELMORIA_NEEDS_SAMPLE(); }
};

TEST_F(TypeNamesTest, EveryTypeHasTheServiceNameOfEachVariant) {
    std::set<std::string> seen;
    for (const json& answer : sample_answers("type")) {
        const std::string type = answer["name"];
        seen.insert(type);
        for (const SpanishVariant variant :
             {SpanishVariant::spain, SpanishVariant::latin_america}) {
            // A type without any name would be written as its capitalised identifier.
            QString expected = QString::fromStdString(first_name(answer, variant));
            if (expected.isEmpty()) {
                expected = QString::fromStdString(type);
                expected[0] = expected[0].toUpper();
            }
            EXPECT_EQ(type_name(type, variant), expected.toStdString()) << type;
        }
    }
    for (const std::string_view type : ALL_TYPES) {
        EXPECT_TRUE(seen.contains(std::string(type))) << type << " is missing from the sample";
    }
}

TEST_F(TypeNamesTest, TheVariantsDifferWhereTheServiceSaysSo) {
    for (const json& answer : sample_answers("type")) {
        const std::string type = answer["name"];
        EXPECT_EQ(type_name(type, SpanishVariant::spain) !=
                      type_name(type, SpanishVariant::latin_america),
                  first_name(answer, SpanishVariant::spain) !=
                      first_name(answer, SpanishVariant::latin_america))
            << type;
    }
}

TEST_F(TypeNamesTest, DamageClassesAreTheServiceNamesCapitalised) {
    const std::vector<json> answers = sample_answers("move-damage-class");
    ASSERT_EQ(answers.size(), 3u);
    for (const json& answer : answers) {
        QString expected = QString::fromStdString(first_name(answer, SpanishVariant::spain));
        expected[0] = expected[0].toUpper();
        EXPECT_EQ(damage_class_name(answer["name"].get<std::string>()), expected.toStdString());
    }
}

TEST(TypeNamesFallbackTest, AnUnknownTypeIsWrittenCapitalised) {
    EXPECT_EQ(type_name("cosmic", SpanishVariant::latin_america), "Cosmic");
    EXPECT_EQ(damage_class_name("mixed"), "Mixed");
}

}  // namespace
}  // namespace velmoria
