/*
 * Fills the continent tree from content and draws fake opponents from it. Each draw first flattens
 * the tree into a pool of pointers to eligible countries, then removes a country once it is
 * picked, so no pool entry serves twice. The pointers lead into continents, so that vector must
 * not change while a pool is in use.
 */
#include "framework/helpers/Globalizer.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace framework {

std::vector<const Country*> Globalizer::candidates() const {
    std::vector<const Country*> out;
    for (const Continent& continent : continents) {
        if (!continent.isActive) {
            continue;
        }
        for (const Country& country : continent.countries) {
            // A country without names would make the name draw come from an empty range.
            if (country.isActive && !country.names.empty()) {
                out.push_back(&country);
            }
        }
    }
    return out;
}

std::vector<Person> Globalizer::GetRandomPersons(int count) const {
    std::vector<const Country*> pool = candidates();
    std::vector<Person> persons;
    if (count > static_cast<int>(pool.size())) {
        engine::Log::warn("Globalizer: {} persons asked for, only {} countries to draw from", count,
                          pool.size());
    }
    // A zero or negative count skips the loop and gives an empty list.
    for (int k = 0; k < count && !pool.empty(); ++k) {
        // The indexing relies on range leaving out its upper bound: with three countries left, i
        // is 0, 1 or 2.
        const int i = engine::Random::range(0, static_cast<int>(pool.size()));
        const Country& country = *pool[static_cast<size_t>(i)];
        const int n = engine::Random::range(0, static_cast<int>(country.names.size()));
        // Person takes its country by value, so the result holds a copy that a later read() does
        // not touch.
        persons.emplace_back(country.names[static_cast<size_t>(n)], country);
        pool.erase(pool.begin() + i);
    }
    return persons;
}

Person Globalizer::GetRandomPerson() const {
    std::vector<Person> one = GetRandomPersons(1);
    if (one.empty()) {
        return Person("", Country{});
    }
    return std::move(one.front());
}

void Globalizer::read(const engine::ContentReader& r) {
    // Clearing first makes a repeated read replace the continents instead of adding to them.
    continents.clear();
    const engine::ContentReader list = r.child("continents");
    for (size_t c = 0; c < list.size(); ++c) {
        const engine::ContentReader cr = list.at(c);
        Continent continent;
        continent.isActive = cr.get<bool>("isActive", true);
        continent.continentName = cr.get<std::string>("continentName");
        const engine::ContentReader countries = cr.child("countries");
        for (size_t k = 0; k < countries.size(); ++k) {
            const engine::ContentReader kr = countries.at(k);
            Country country;
            // The defaults differ: a continent without the flag counts as active, a country
            // without it does not.
            country.isActive = kr.get<bool>("isActive", false);
            country.countryName = kr.get<std::string>("countryName");
            country.flag = kr.get<std::string>("flag", "");
            country.names = kr.get<std::vector<std::string>>("names");
            continent.countries.push_back(std::move(country));
        }
        continents.push_back(std::move(continent));
    }
}

}  // namespace framework
