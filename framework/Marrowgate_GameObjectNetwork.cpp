/*
 * Holds a game object's network owner and component, passing the previous one to NetworkSeam for
 * deletion before its pointer is replaced.
 */
#include "Marrowgate_GameAccess.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_NetworkSeam.h"

namespace Marrowgate
{
    void GameObject::SetNetworkOwner(NetObjectID* owner)
    {
        // Setting the owner already held would otherwise delete it and keep the dangling pointer.
        if (owner == networkOwner)
            return;
        NetworkSeam::DeleteOwner(networkOwner);
        networkOwner = owner;
    }

    void GameObject::DeleteNetworkComponent()
    {
        NetworkSeam::DeleteComponent(networkComponent);
        networkComponent = nullptr;
    }

    // The result tells whether this game is the network server, not whether a component was made.
    bool GameObject::CreateNetworkComponent()
    {
        DeleteNetworkComponent();
        networkComponent = NetworkSeam::MakeComponent();
        return GameAccess::IsNetworkServer();
    }
}
