#pragma once

// Every render-state kind.

#include "Renderer_AlphaBlendingState.h"
#include "Renderer_AlphaTestingState.h"
#include "Renderer_ColorMaskState.h"
#include "Renderer_CullingState.h"
#include "Renderer_CurrentColorState.h"
#include "Renderer_DepthBufferState.h"
#include "Renderer_DitheringState.h"
#include "Renderer_FillingState.h"
#include "Renderer_FogState.h"
#include "Renderer_LightingState.h"
#include "Renderer_LineState.h"
#include "Renderer_MaterialState.h"
#include "Renderer_NormalizeNormalsState.h"
#include "Renderer_PointState.h"
#include "Renderer_ScissorState.h"
#include "Renderer_ShadingState.h"
#include "Renderer_StencilBufferState.h"
#include "Renderer_TexturingState.h"
#include "Renderer_TriangleOffsetState.h"
