#include "platform/physics/physics_world.h"

namespace engine {

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_)) {
    world_->setGravity(btVector3(0, -9.81f, 0));
}

PhysicsWorld::~PhysicsWorld() = default;

}  // namespace engine
