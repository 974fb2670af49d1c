#pragma once
// Every scene object and component is an Object with a slot in one table of live objects.
// Ref<T> names an object by slot index and generation, so a reference to something destroyed
// reads as empty instead of dangling.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// The table of live objects; slot 0 is never used, so a zeroed id is always empty.
inline std::vector<ObjectSlot>& ObjectSlots() {
    static std::vector<ObjectSlot> slots(1);
    return slots;
}
}  // namespace detail

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const ObjectId&) const = default;
};

// Thrown when an empty reference is used, as the engine does for destroyed objects.
class MissingReferenceError : public std::runtime_error {
  public:
    explicit MissingReferenceError(const std::string& what) : std::runtime_error(what) {}
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    virtual const std::string& name() const = 0;

    // The live object in a slot, or nullptr once it has been destroyed. Inline: every Ref read
    // comes here.
    static Object* Resolve(ObjectId id) {
        const auto& slots = detail::ObjectSlots();
        if (id.index >= slots.size()) return nullptr;
        const detail::ObjectSlot& s = slots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    // Number of live objects (tests, memory reports).
    static std::size_t LiveCount();

  private:
    ObjectId id_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.get()) {}

    // The object, or nullptr when the reference is empty or the object is gone.
    T* get() const {
        if (id_.generation == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(id_));
    }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { id_ = {}; }
    ObjectId id() const { return id_; }

  private:
    T* checked() const {
        T* p = get();
        if (!p)
            throw MissingReferenceError(
                "The object of type you are trying to access has been destroyed or was never set");
        return p;
    }
    ObjectId id_;
};

}  // namespace engine
