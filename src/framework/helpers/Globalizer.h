#pragma once
// The fake-multiplayer name source (a settings asset): opponents drawn from the active
// countries of the active continents, at most one per country in a draw.

#include <vector>

#include "engine/resources/ContentReader.h"
#include "framework/helpers/Continent.h"
#include "framework/helpers/Person.h"
#include "framework/utility/SingletonScriptableObject.h"

namespace framework {

class Globalizer : public SingletonScriptableObject<Globalizer> {
  public:
    static constexpr const char* kAssetType = "Globalizer";

    std::vector<Continent> continents;

    // `count` persons from different countries, in draw order. Asked for more than there are
    // countries to draw from, it gives one from each (and says so in the log); countries without
    // names are passed over.
    std::vector<Person> GetRandomPersons(int count) const;
    // One person; a nameless stand-in (logged) when no country can give one.
    Person GetRandomPerson() const;

    void read(const engine::ContentReader& r);

  private:
    // Active countries of active continents, in order, that have at least one name.
    std::vector<const Country*> candidates() const;
};

}  // namespace framework
