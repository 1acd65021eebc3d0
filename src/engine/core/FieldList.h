#pragma once
// The public fields of a component class, declared by the class itself so that a component can
// be copied field by field onto another object:
//
//   static engine::FieldList<Spinner> fields() {
//       return engine::FieldList<Spinner>().add("speed", &Spinner::speed).add("axis",
//       &Spinner::axis);
//   }
//
// A list belongs to exactly one class: a subclass that wants its base's fields copied too says so
// with addAll(Base::fields()), so a class that forgot to declare its own list is caught rather
// than silently copied as its base.

#include <concepts>
#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class FieldList {
  public:
    struct Field {
        std::string_view name;
        std::function<void(const T& from, T& to)> copy;
    };

    // A data member of T or of one of its bases; the field is copied by assignment.
    template <class Owner, class M>
    requires std::is_base_of_v<Owner, T> &&
        (!std::is_function_v<M>)&&std::is_copy_assignable_v<M> FieldList& add(std::string_view name,
                                                                              M Owner::*member) {
        fields_.push_back({name, [member](const T& from, T& to) { to.*member = from.*member; }});
        return *this;
    }

    // Every field of a base class's list, in its order.
    template <class Base>
    requires std::is_base_of_v<Base, T> &&
        (!std::same_as<Base, T>)FieldList& addAll(const FieldList<Base>& base) {
        for (const auto& f : base.fields()) {
            fields_.push_back({f.name, [copy = f.copy](const T& from, T& to) { copy(from, to); }});
        }
        return *this;
    }

    const std::vector<Field>& fields() const { return fields_; }
    size_t size() const { return fields_.size(); }

    void copy(const T& from, T& to) const {
        for (const auto& f : fields_) {
            f.copy(from, to);
        }
    }

  private:
    std::vector<Field> fields_;
};

// True when T declares its own list: static FieldList<T> fields().
template <class T>
concept DeclaresFields = requires {
    { T::fields() } -> std::same_as<FieldList<T>>;
};

}  // namespace engine
