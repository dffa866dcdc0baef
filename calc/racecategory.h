// A race's category, from the shortest distance its pigeons fly: a plain
// value the race file, the club's database and the season share.
//
// Bands, in whole metres of the smallest distance used for a basketed pigeon
// (published or official): under 250 000 "vitesse", from 250 000
// "petit-demi-fond", from 450 000 "demi-fond", from 600 000 "fond", from
// 800 000 "grand-fond".
//
// Plain C++: no Qt.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace season {

enum class Category : unsigned char { Vitesse, PetitDemiFond, DemiFond, Fond, GrandFond };

// Each category's words and band, in the order of the bands: its token as
// the race file, the database and the command line write it, its name as a
// user reads it, and the first metre of its band.
struct CategoryWords {
    Category category;
    const char *token; // "petit-demi-fond"
    const char *name;  // "petit demi-fond"
    std::int64_t from; // whole metres
};
inline constexpr CategoryWords kCategoryWords[] = {
    {Category::Vitesse, "vitesse", "vitesse", 0},
    {Category::PetitDemiFond, "petit-demi-fond", "petit demi-fond", 250000},
    {Category::DemiFond, "demi-fond", "demi-fond", 450000},
    {Category::Fond, "fond", "fond", 600000},
    {Category::GrandFond, "grand-fond", "grand fond", 800000},
};

// The categories in the order of their bands.
inline constexpr std::array<Category, std::size(kCategoryWords)> kCategories = [] {
    std::array<Category, std::size(kCategoryWords)> categories{};
    for (std::size_t i = 0; i < categories.size(); ++i)
        categories[i] = kCategoryWords[i].category;
    return categories;
}();

// "petit-demi-fond": as the race file, the database and the command line write it.
std::string_view categoryToken(Category category);
// "petit demi-fond": as a user reads it.
std::string_view categoryName(Category category);
// The category of a token, in any case ("Fond", "GRAND-FOND"); blanks around
// are not part of it. Nothing for an empty or unknown text.
std::optional<Category> categoryOfToken(std::string_view text);
// "vitesse, petit-demi-fond, demi-fond, fond ou grand-fond", for messages.
std::string categoryTokenList();
// The band of a smallest distance in metres.
Category categoryOfDistance(std::int64_t metres);

} // namespace season
