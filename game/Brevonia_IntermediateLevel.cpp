/*
 * Closes the pause, options and how-to panels when the shop starts.
 */
#include "Brevonia_IntermediateLevel.h"

#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(IntermediateLevel)

void IntermediateLevel::OnStart()
{
    MyGame::GetInstance()->ClosePanels();
}
