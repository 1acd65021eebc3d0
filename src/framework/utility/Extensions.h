#pragma once
// The studio's static utility kit: number and text formatting, parsing, dates, random choice,
// remapping and small maths, transforms and screen UI, JSON and collections, device, files, and
// waits. The implementation is split by family (Extensions*.cpp) to keep each file small.

#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/math/IVec3.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "framework/utility/ExtensionsDataDetail.h"
#include "framework/utility/ExtensionsSceneDetail.h"
#include "framework/utility/ExtensionsTextDetail.h"
#include "framework/utility/ExtensionsWaitDetail.h"
#include "framework/utility/RemapType.h"

namespace engine {
class Canvas;
class Transform;
}  // namespace engine

namespace framework {

class Extensions {
  public:
    // Fisher-Yates on the engine's shared generator: for k from the end down to 1, swap k with a
    // uniform index in [0, k]. Lists of fewer than two elements stay as they are.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (int k = static_cast<int>(list.size()) - 1; k >= 1; --k) {
            int r = engine::Random::range(0, k + 1);
            std::swap(list[r], list[k]);
        }
    }

    // The first canvas on t or on its ancestors, walking up parent by parent; null when the top
    // is reached without one.
    static engine::Canvas* GetCanvas(const engine::Transform& t);

    // ---- number and text formatting, parsing, dates and timestamps ----

    // Number texts use the "C" locale: "." is the decimal point everywhere.

    // Below 1000 the number's shortest text as it is (negative values are never shortened);
    // from 1000 on, divided by 1000, 1 000 000 or 1 000 000 000 with the suffix "K", "M" or "B":
    // with one decimal (to the nearest tenth, halves away from zero, on the quotient's first 15
    // significant digits) unless the division leaves no remainder. So 999 999 gives "1000.0K" and
    // 1000.5 gives "1.0K". Not-a-number and infinities give their plain text ("nan", "inf").
    static std::string KMBMaker(double num);
    // Exactly two digits after ".", further digits cut off, never carried up (2.999 gives "2.99").
    // Read from the float's shortest text with any exponent written out in positions, so tiny and
    // huge values give digits ("0.00", "100000000000000000000.00"), never "1e-05.00".
    static std::string FloatToDecimalString(float value);
    // "mm:ss", each part at least two characters; minutes are not capped (6000 gives "100:00").
    // Division and remainder truncate toward zero, so -5 gives "00:-5" and -65 gives "-1:-5".
    static std::string SecondsToMinuteFormat(int seconds);
    // seconds x 1000 in float, truncated toward zero; not-a-number gives 0 and values beyond the
    // range of int stop at its ends.
    static int FloatToMilisecond(float seconds);
    // Every character separated by one space ("abc" gives "a b c"); a UTF-8 character stays whole.
    static std::string SplitString(std::string_view text);
    // full with every occurrence of part removed, in one pass from the left ("aabb" less "ab" is
    // "ab"); an empty part removes nothing.
    static std::string SubtractText(std::string_view full, std::string_view part);
    // 'A'..'Z' to 'a'..'z'; every other character unchanged.
    static char CharToLower(char c);
    // Whether any needle occurs in haystack (exact bytes), trying them in order and stopping at the
    // first hit. An empty needle occurs everywhere.
    static bool ContainsAny(std::string_view haystack, const std::vector<std::string>& needles);

    // Whether the whole text is a 32-bit decimal integer: white space (tab, line feed, vertical
    // tab, form feed, carriage return, space) around it and one leading "+" or "-" allowed.
    static bool ParseInt(std::string_view text);
    // The integer ParseInt accepts; otherwise the warning "Can't parse this string: <text>" and 0.
    static int ToInt(std::string_view text);
    // A float in the "C" locale: white space around it, an optional sign, digits with an optional
    // "." and exponent, or "inf"/"infinity"/"nan" in any case. Anything else, or a magnitude beyond
    // float's range, throws std::invalid_argument.
    static float ToFloat(std::string_view text);
    // Null is false. Otherwise the lower-cased text containing "true" is true (so is "untrue"),
    // else containing "false" is false, else std::invalid_argument("Not converting to bool!").
    static bool ParseBool(const char* text);
    static bool ParseBool(std::string_view text);
    // The member of T whose name (from T's EnumMembers list) equals the text ignoring the case of
    // 'A'..'Z'; the first such in the list. No white space is trimmed, and numbers are not member
    // names. An unmatched text throws std::invalid_argument.
    template <ListedEnum T>
    static T ParseEnum(std::string_view text) {
        for (const auto& m : EnumMembers<T>::list) {
            if (detail::equalsIgnoringCase(m.name, text)) {
                return m.value;
            }
        }
        detail::throwUnknownMemberName(text);
    }
    // One array per line feed (empty lines kept, "\r" stays part of its line), each split at every
    // delimiter (empty fields kept): "a,b\n\nc" gives [a, b], [""], [c].
    static std::vector<std::vector<std::string>> ParseCSVFile(std::string_view contents,
                                                              char delimiter);

    // A local wall-clock date and time, to the microsecond, with no time zone attached: what a
    // clock on the player's wall shows. Conversions to and from instants use the process's
    // local time zone (TZ).
    using DateTime = std::chrono::local_time<std::chrono::microseconds>;

    // Exactly "dd.MM.yyyy HH:mm:ss" (two-digit day, month, hour, minute and second, four-digit
    // year 0001..9999, 24-hour clock), a real calendar day, nothing around it; otherwise throws
    // std::invalid_argument.
    static DateTime ConvertStringToDateTime(std::string_view text);
    // The same pattern; parts of a second are dropped.
    static std::string ConvertDateTimeToString(DateTime value);
    // The wall-clock seconds from 1970-01-01 00:00:00 UTC as shown in local time to value,
    // truncated toward zero and held within int. Both are read as local wall clocks, so while
    // daylight-saving time differs from the zone's offset at 1970 the result differs from the Unix
    // time by that hour (callers compare such values with each other, not with Unix time).
    static int ConvertDateTimeToTimestamp(DateTime value);
    // 1970-01-01 00:00:00 UTC plus seconds, as local time at that instant (to the nearest
    // microsecond of the float). Not-a-number, infinities and instants outside the years
    // 0001..9999 throw std::invalid_argument. A float holds present-day timestamps only to within
    // about a minute (its steps are 128 s wide there).
    static DateTime ConvertTimestampToDateTime(float seconds);
    // ---- end of formatting, parsing and dates ----

    // ---- random choice, JSON and collections, device and Android, files ----

    // The element at a uniform index in [0, count) of the shared generator. An empty list throws
    // std::out_of_range.
    template <class T>
    static T GetRandomItem(const std::vector<T>& list) {
        if (list.empty()) {
            throw std::out_of_range("GetRandomItem: the list is empty");
        }
        return list[static_cast<std::size_t>(
            engine::Random::range(0, static_cast<int>(list.size())))];
    }

    // A delayed routine that hands `done` a random element unequal to `old`. The first draw is
    // taken at once; each further draw waits for the next frame before it is compared, so a
    // routine started on a component completes inside startRoutine when the first draw differs.
    // A list with nothing but `old` in it keeps drawing once a frame until the owner goes. A
    // null `old` (pointer-like elements) takes any element at once. The list is copied, so the
    // caller may change its own meanwhile. An empty list ends the routine with a logged error.
    template <class T>
    static engine::Routine GetUniqueItem(std::vector<T> list, T old, std::function<void(T)> done) {
        if constexpr (detail::NullComparable<T>) {
            if (old == nullptr) {
                T any = GetRandomItem(list);
                if (done) {
                    done(std::move(any));
                }
                co_return;
            }
        }
        T item = GetRandomItem(list);
        while (old == item) {
            item = GetRandomItem(list);
            co_await engine::nextFrame();
        }
        if (done) {
            done(std::move(item));
        }
    }

    // Red, green and blue drawn in that order from the shared generator, each in [0, 1]; alpha 1.
    static engine::Color GetRandomColor();
    // 1 when a shared draw in [0, 1] is above 0.5, else -1.
    static int GetRandomMinusOneOrOne();

    // One character of "_abcdefghijklmnopqrstuvwxyz1234567890", uniformly, from the caller's
    // generator (not the shared one).
    static constexpr std::string_view kLetterAlphabet = "_abcdefghijklmnopqrstuvwxyz1234567890";
    template <class Generator>
    static std::string GetRandomLetter(Generator& random) {
        std::uniform_int_distribution<std::size_t> pick(0, kLetterAlphabet.size() - 1);
        return std::string(1, kLetterAlphabet[pick(random)]);
    }

    template <class T>
    static void SwapValue(T& a, T& b) {
        using std::swap;
        swap(a, b);
    }

    // JSON through nlohmann-json: T needs to_json (and from_json to be read back). Strings that
    // are not valid UTF-8 are written with U+FFFD in place of the broken bytes.
    template <class T>
    static std::string SerializeObject(const T& value) {
        return detail::jsonText(nlohmann::json(value), 2);
    }
    // Through compact JSON text and back; a type whose from_json rejects its own to_json throws
    // nlohmann::json::exception.
    template <class T>
    static T DeepCopyObjectWithJson(const T& value) {
        return nlohmann::json::parse(detail::jsonText(nlohmann::json(value), -1)).template get<T>();
    }

    // True for an object or array text (white space around it allowed) that parses. A parse
    // error is logged as a debug line. Null is not valid.
    static bool IsValidJson(std::string_view text);
    static bool IsValidJson(const char* text);
    // The same, and the text reads as a T; `result` is the value read, or T{} when not valid.
    // These log nothing beyond what the untyped check logs.
    template <class T>
    static bool IsValidJson(std::string_view text, T& result) {
        result = T{};
        if (!IsValidJson(text)) {
            return false;
        }
        try {
            result = nlohmann::json::parse(text).template get<T>();
            return true;
        } catch (...) {
            result = T{};
            return false;
        }
    }
    template <class T>
    static bool IsValidJson(const char* text, T& result) {
        result = T{};
        return text != nullptr && IsValidJson(std::string_view(text), result);
    }
    template <class T>
    static bool IsValidJson(std::string_view text) {
        T ignored{};
        return IsValidJson(text, ignored);
    }
    template <class T>
    static bool IsValidJson(const char* text) {
        T ignored{};
        return IsValidJson(text, ignored);
    }

    // Equal as multisets. Consumes both lists: matched pairs are removed from the back of list1
    // (each with the first equal element of list2), so a true result leaves both empty and a
    // false one leaves them without the pairs matched so far. Unequal counts change neither.
    template <class T>
    static bool CompareLists(std::vector<T>& list1, std::vector<T>& list2) {
        if (list1.size() != list2.size()) {
            return false;
        }
        for (std::size_t i = list1.size(); i-- > 0;) {
            auto match = std::find(list2.begin(), list2.end(), list1[i]);
            if (match == list2.end()) {
                return false;
            }
            list2.erase(match);
            list1.erase(list1.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return true;
    }

    // A copy in which the element at oldIndex stands at newIndex and those between moved one
    // place toward oldIndex. Indices outside the list throw std::out_of_range.
    template <class T>
    static std::vector<T> ShiftElement(const std::vector<T>& list, int oldIndex, int newIndex) {
        detail::checkIndex("ShiftElement", oldIndex, list.size());
        detail::checkIndex("ShiftElement", newIndex, list.size());
        std::vector<T> out(list);
        auto at = [&](int i) { return out.begin() + i; };
        if (oldIndex < newIndex) {
            std::rotate(at(oldIndex), at(oldIndex + 1), at(newIndex + 1));
        } else if (newIndex < oldIndex) {
            std::rotate(at(newIndex), at(oldIndex), at(oldIndex + 1));
        }
        return out;
    }
    // For a shared list: equal indices give back the very same list, otherwise a new one.
    template <class T>
    static std::shared_ptr<std::vector<T>> ShiftElement(const std::shared_ptr<std::vector<T>>& list,
                                                        int oldIndex, int newIndex) {
        if (!list) {
            throw std::invalid_argument("ShiftElement: no list");
        }
        if (oldIndex == newIndex) {
            detail::checkIndex("ShiftElement", oldIndex, list->size());
            return list;
        }
        return std::make_shared<std::vector<T>>(ShiftElement(*list, oldIndex, newIndex));
    }

    // Elements index .. index + length - 1 (to the end without a length) as a new array. Copying
    // is deep for value elements; element types that share on copy (pointers, shared pointers)
    // are refused at compile time. A slice outside the array throws std::out_of_range.
    template <class T>
    static std::vector<T> SubArrayDeepClone(const std::vector<T>& data, int index,
                                            std::optional<int> length = std::nullopt) {
        static_assert(!detail::SharesOnCopy<T>::value, "a deep copy needs value elements");
        const long long size = static_cast<long long>(data.size());
        const long long n = length ? *length : size - index;
        if (index < 0 || n < 0 || index + n > size) {
            throw std::out_of_range(
                fmt::format("SubArrayDeepClone: {} elements from {} do not fit in an array of {}",
                            n, index, size));
        }
        return std::vector<T>(data.begin() + index, data.begin() + index + n);
    }

    // One debug line: every element's text form, joined by ", ".
    template <class T>
    static void PrintList(const std::vector<T>& list) {
        engine::Log::debug("{}", fmt::join(list, ", "));
    }

    // Whether 0 <= index < size; a null collection has no index.
    template <class C>
    static bool HaveIndex(const C& collection, int index) {
        return index >= 0 && static_cast<std::size_t>(index) < std::size(collection);
    }
    template <class C>
    requires requires(const C& c) { std::size(c); }
    static bool HaveIndex(const C* collection, int index) {
        return collection != nullptr && HaveIndex(*collection, index);
    }
    static bool HaveIndex(std::nullptr_t, int) { return false; }

    // The members by ascending value followed by the default value (0): the entry after v's
    // first appearance, so the last member is followed by the default. Throws
    // std::invalid_argument for a v with nothing after it (not a member, or the default of an
    // enumeration without a 0 member).
    template <ListedEnum E>
    static E GetNextEnum(E v) {
        return detail::stepEnum(v, true);
    }
    // The same sequence walked backwards, starting with the default value: the 0 member is
    // matched there and followed by the last member. Without a 0 member, the first member has
    // no previous and throws std::invalid_argument.
    template <ListedEnum E>
    static E GetPreviousEnum(E v) {
        return detail::stepEnum(v, false);
    }

    // The Android device id through the Android bridge (the activity's content resolver and the
    // secure settings); away from Android the bridge answers with the device facilities' id.
    static std::string DeviceID();
    // Calls a method of the current activity through the Android bridge; T is the result type.
    template <class T = void, class... Args>
    static T CallExternalAndroid(std::string_view method, const Args&... args) {
        using platform::AndroidBridge;
        AndroidBridge::Object host = AndroidBridge::findClass(AndroidBridge::kActivityHost);
        AndroidBridge::Object activity =
            AndroidBridge::call<AndroidBridge::Object>(host, "getContext");
        struct Release {
            AndroidBridge::Object& a;
            AndroidBridge::Object& b;
            ~Release() {
                AndroidBridge::release(a);
                AndroidBridge::release(b);
            }
        } release{activity, host};
        return AndroidBridge::call<T>(activity, method, args...);
    }
    // False only when the platform reports the internet unreachable (an --offline run).
    static bool CheckNet();
    // Asks the application to quit at the end of the frame.
    static void Quit();

    // The full path of the first file directly in `directory` whose name without its extension
    // is `fileName` (case-sensitive), else the first match in the subdirectories, searched the
    // same way. Entries go in name order; links to directories are not followed. Nothing when
    // no file matches; a directory that cannot be read is skipped with a warning.
    static std::optional<std::string> FindFile(std::string_view fileName,
                                               std::string_view directory);
    // Every file under `path` whose name matches the wildcard pattern ("*" any run, "?" one
    // character; "*.*" every file), breadth first, each directory's files in name order. Empty
    // for a path that is not a directory; links to directories are not followed.
    static std::vector<std::string> GetFilesRecursively(std::string_view path,
                                                        std::string_view pattern);
    // MD5 of the text as ASCII (each character outside ASCII, or stray byte of broken UTF-8,
    // counts as "?"), in 32 lowercase hexadecimal digits.
    static std::string CalculateMD5Hash(std::string_view text);

    // ---- end of random choice, JSON, collections, device and files ----

    // ---- remapping, interpolation and small maths ----

    // value's place in min1..max1 carried onto min2..max2, unclamped:
    // (value - min1) / (max1 - min1) * (max2 - min2) + min2. Equal min1 and max1 give what the
    // division by zero gives (an infinity, or NaN when value is min1 too), as callers expect.
    static float Remap(float value, float min1, float max1, float min2, float max2);
    // The same mapping under other parameter names.
    static float RemapNew(float value, float from1, float to1, float from2, float to2);
    // The variant `type` selects (see RemapType): (value - A) / (B - A) * (D - C) + C with A, B, C,
    // D that member's ordering of the end points; f3 is the plain Remap. A value outside f1..f24
    // gives -1e11.
    static float Remap(RemapType type, float value, float min1, float max1, float min2, float max2);
    static constexpr float kUnknownRemapType = -1e11f;

    // Where value's projection falls on the segment a -> b, clamped to [0, 1]; 0 when a and b are
    // the same position (engine::vectorsEqual).
    static float InverseLerp(const engine::Vec3& a, const engine::Vec3& b,
                             const engine::Vec3& value);
    // The same over red, green, blue and alpha; 0 when a and b are the same colour
    // (engine::colorsEqual).
    static float InverseLerp(const engine::Color& a, const engine::Color& b,
                             const engine::Color& value);

    // t cubed: slow start. Not clamped.
    static float EaseIn(float t);
    // 1 - (1 - t) cubed: slow finish. Not clamped.
    static float EaseOut(float t);
    // Element by element; t is clamped to [0, 1].
    static engine::Mat4 MatrixLerp(const engine::Mat4& from, const engine::Mat4& to, float t);

    // The angle in degrees wrapped into [0, 360): 370 gives 10, -10 gives 350, 360 gives 0.
    static float Clamp0360(float angle);

    // The largest n >= 2 dividing both a and b, else 1. Meant for positive arguments: any
    // argument below 2 gives 1, so GCD(0, 5) is 1 and GCD(-4, 8) is 1.
    static int GCD(int a, int b);

    static float Distance(const engine::Vec3& a, const engine::Vec3& b);
    // v turned counter-clockwise by `degrees`.
    static engine::Vec2 Rotate(const engine::Vec2& v, float degrees);
    // The rotation of these Euler angles in degrees, the engine's order (z, then x, then y).
    static engine::Quat ToQuaternion(const engine::Vec3& eulerDegrees);

    // Slot `current` of a grid on the ground plane filled row by row, `column` slots to a row,
    // `offset` apart: ((current % column) * offset, 0, (current / column) * offset). The transform
    // is not read. A column below 1 throws std::invalid_argument.
    static engine::Vec3 XZFormation(const engine::Transform& t, int current, int column,
                                    float offset);

    // (x, y).
    static engine::Vec2 ToV2(const engine::Vec3& v);
    // (x, 0, z).
    static engine::Vec3 Flat(const engine::Vec3& v);
    // Each component truncated toward zero; beyond the int range it stops at the limit, and NaN
    // gives 0.
    static engine::IVec3 ToVector3Int(const engine::Vec3& v);

    // ---- end of remapping and maths ----

    // ---- transforms, scene objects and screen UI ----

    // The scene's main camera, kept in _camera and looked up again once that camera is gone.
    static engine::Camera* Camera();
    // The transform of the first active canvas, kept in cachedCanvasTransform once found; null
    // while there is none (the next call searches again, as it does once the canvas is gone).
    static engine::Transform* GetCanvasTransform();
    // Whether the UI ray cast at the pointer's current screen position hits anything; the
    // pointer record and the hits are left in _eventDataCurrentPosition and _results.
    static bool IsOverUI();
    // The element's position taken as a screen point and cast through Camera() onto the
    // element's plane; (0, 0) when the ray misses it.
    static engine::Vec2 GetWorldPositionOfCanvasElement(const engine::RectTransform& element);
    // Where `from`'s pivot lies in the local space of `to`, both read as overlay elements.
    static engine::Vec2 SwitchToRectTransform(const engine::RectTransform& from,
                                              const engine::RectTransform& to);
    // The view volume of an orthographic camera looking straight down, square in x and z.
    static engine::Bounds OrthographicBounds(const engine::Camera& camera);
    // Both destroy the object of every child at the end of the frame; DestroyAllChildren visits
    // them from the last index down.
    static void DestroyChildren(const engine::Transform& t);
    static void DestroyAllChildren(const engine::Transform& t);
    // The object and all its descendants, depth first.
    static void SetLayersRecursively(engine::GameObject& obj, int layer);
    static void SetLayer(engine::GameObject& obj, int layer, bool applyToChildren = false);
    // World position zero, local rotation identity, local scale one.
    static void ResetTransformation(engine::Transform& t);

    template <class T>
    static T* GetOrAddComponent(engine::GameObject& obj) {
        T* found = obj.getComponent<T>();
        return found ? found : obj.addComponent<T>();
    }

    // The component T on the object a slash (or backslash) path names, from a root of the
    // active scene down through children, first match by name at each step; null when that
    // object has no T. Throws std::invalid_argument "The path is null" for a null or empty path
    // and "The path is corrupt" when the path has no names or one of them matches nothing.
    template <class T>
    static T* FindComponentInScene(std::string_view path) {
        engine::GameObject& obj = detail::objectOnScenePath(path);
        if constexpr (std::is_same_v<T, engine::Transform>) {
            return &obj.transform();
        } else {
            return obj.getComponent<T>();
        }
    }
    template <class T>
    static T* FindComponentInScene(const char* path) {
        return FindComponentInScene<T>(path ? std::string_view(path) : std::string_view());
    }

    // The nearest element (a later one wins only when strictly nearer); null for none.
    template <class T>
    static T* GetClosestTransform(const engine::Transform& t, const std::vector<T*>& items) {
        return detail::bestByDistance(t, items, false);
    }
    // The farthest element (a later one wins only when strictly farther). The search starts
    // from distance 0, so elements standing on t are never returned.
    template <class T>
    static T* GetFarestTransform(const engine::Transform& t, const std::vector<T*>& items) {
        return detail::bestByDistance(t, items, true);
    }

    // Alpha replaced, red, green and blue kept.
    static void Fade(engine::SpriteRenderer& renderer, float alpha);
    static void SetColorA(engine::Image& image, float alpha);
    static void SetAlpha(engine::Graphic& graphic, float alpha);
    static engine::Color32 SetColorA(engine::Color32 color, uint8_t alpha);
    static engine::Color SetColorA(engine::Color color, float alpha);

    // One coordinate replaced, the other kept.
    static void SetSizeDeltaX(engine::RectTransform& rect, float x);
    static void SetSizeDeltaY(engine::RectTransform& rect, float y);
    static void SetAnchorPosX(engine::RectTransform& rect, float x);
    static void SetAnchorPosY(engine::RectTransform& rect, float y);
    static void SetPivotPosX(engine::RectTransform& rect, float x);
    static void SetPivotPosY(engine::RectTransform& rect, float y);

    // Filled on first use and kept for the run.
    static inline engine::Ref<engine::Camera> _camera;
    static inline engine::Ref<engine::Transform> cachedCanvasTransform;
    // What the last IsOverUI call asked and found, new objects each call.
    static inline std::shared_ptr<engine::PointerEventData> _eventDataCurrentPosition;
    static inline std::shared_ptr<std::vector<engine::UiHit>> _results;

    // ---- end of transforms, scene objects and screen UI ----

    // ---- component copies, textures, tweens, waits and delayed actions ----

    // Adds a component of c's exact type to destination, copies every field c's class lists in
    // its FieldList into it (the rest keep their defaults) and returns it. Throws
    // std::invalid_argument for a null argument or a class without a field list of its own.
    static engine::Component* CopyComponent(const engine::Component* c,
                                            engine::GameObject* destination);

    // A width x height ARGB32 texture without mip levels, sampled by nearest pixel, every pixel
    // the colour, already applied. Throws std::invalid_argument for a side outside
    // 1..engine::Texture::kMaxSide.
    static engine::TexturePtr CreateColorFilledTexture(int width, int height,
                                                       const engine::Color& color);

    // Blends the camera's projection matrix from the one it has now to `end` over `duration`
    // seconds of unscaled time, with the default ease. The tween ends with the camera.
    static engine::Tween DoMatrix(engine::Camera& camera, const engine::Mat4& end, float duration);
    // The source's volume from its value when the tween starts to `end`, in unscaled time.
    static engine::Tween DoVolume(engine::AudioSource& source, float end, float duration);

    // The one shared scaled-time wait of exactly this duration, made on its first request and
    // kept for the whole run. Routines only read it: never alter it.
    static const engine::SecondsWait& GetWait(float seconds);
    // Every wait GetWait has handed out, by duration; it only grows.
    static const detail::WaitMap& WaitDictionary();

    // A routine (not started: start it on one of your components) that waits `seconds` through
    // GetWait, runs `before` when given, then sets the object's active state. An object destroyed
    // meanwhile is left alone, with a warning.
    static engine::Routine SetActiveAfterSeconds(engine::GameObject& obj, float seconds,
                                                 bool state = false,
                                                 std::function<void()> before = {});
    // A routine that waits `seconds` through GetWait, then runs the action when given.
    static engine::Routine RoutineDoAfterSeconds(float seconds, std::function<void()> action = {});
    // Starts RoutineDoAfterSeconds on the component, so it ends early when the component is
    // disabled or destroyed.
    static void DoAfterSeconds(engine::Component& component, float seconds,
                               std::function<void()> action = {});

    // ---- end of copies, textures, tweens and waits ----
};

}  // namespace framework
