#pragma once
// A component belongs to exactly one GameObject for its whole life.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
  public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Called by the owning object's activation walk; Behaviour maps these to its callbacks.
    virtual bool isBehaviour() const { return false; }
    bool isBeingDestroyed() const { return destroying_; }

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool destroying_ = false;  // Destroy was called; removed at the end of the frame
};

}  // namespace engine
