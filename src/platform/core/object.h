#pragma once
// The common base of game objects and components: a life token that weak references watch.
#include <memory>

namespace engine {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // True from the moment a destroy was requested; the object leaves at the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }
    const std::shared_ptr<const char>& lifeToken() const { return life_; }

protected:
    bool destroyRequested_ = false;

private:
    friend class Engine;
    std::shared_ptr<const char> life_ = std::make_shared<const char>(0);
};

}  // namespace engine
