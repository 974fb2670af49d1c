#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Components go first (last added first), the transform last, so a component's destructor
    // may still read its transform.
    while (components_.size() > 1)
        components_.pop_back();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().NewObject(std::move(name), parent);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    if (auto* t = dynamic_cast<Transform*>(c)) transform_ = t;
    components_.push_back(std::move(component));
    world_->OnComponentAdded(c);
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    Transform* parent = transform_->parent();
    bool now = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loops: a callback may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (activeInHierarchy_ != now) return;  // a callback flipped us back; it did the rest
        if (now)
            world_->Activate(c);
        else
            world_->Deactivate(c);
    }
    for (std::size_t i = 0; i < transform_->children().size(); ++i)
        transform_->children()[i]->gameObject()->RefreshActive();
}

namespace {
bool MatchesPath(const GameObject& o, std::string_view path) {
    // "a/b/c": the last name is the object's own, the rest its ancestors up to a root.
    const Transform* t = o.transform();
    while (true) {
        std::size_t slash = path.rfind('/');
        std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!t || t->name() != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        if (path.empty()) return t->parent() == nullptr;  // "/name" names a root
        t = t->parent();
    }
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    for (const auto& o : World::Current().objects())
        if (!o->destroying_ && o->activeInHierarchy_ && MatchesPath(*o, nameOrPath)) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (const auto& o : World::Current().objects())
        if (!o->destroying_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (const auto& o : World::Current().objects())
        if (!o->destroying_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

}  // namespace engine
