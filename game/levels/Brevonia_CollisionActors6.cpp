#include "Brevonia_CollisionActors.h"
#include "Brevonia_MyLevelFactory.h"

void MyLevelFactory::CreateCollisionActors()
{
}
