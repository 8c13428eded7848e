/*
 * Stands in for the renderer so that a test can check what the code under test asked for and in
 * which order. Most calls pass through Log, which counts them and keeps their names, and the
 * setters store their argument in the public fields at the end of the class. The counted draw
 * calls work out an inclusive range and hand it to RecordDraw, which copies those fields into a
 * DrawRecord. A test then reads the records directly or searches the names with Count and Find,
 * with ClearLog between phases.
 */
#pragma once

// A renderer that draws nothing and writes down what it is asked to do: the
// name of every call in order, and for every draw a snapshot of the matrices,
// the texture of unit 0, the colour and the states in force. It keeps a
// shadow of every state with the OpenGL renderer's initial values, so that
// saving and restoring through state objects round-trips as it would there.
// Header-only, for tests and benchmarks.

#include "Renderer_CurrentColorState.h"
#include "Renderer_IRenderer.h"
#include "Renderer_Light.h"
#include "Renderer_States.h"
#include "Renderer_Surface.h"
#include "Renderer_Texture.h"

#include <cstring>
#include <string>
#include <vector>

namespace Testing
{
    // A texture without a picture: a size and a file name.
    class FakeTexture : public Renderer::ITexture
    {
    public:
        // The texture keeps exactly the size and name given here, and since both are public a test
        // may change them later.
        FakeTexture(int32_t textureWidth, int32_t textureHeight, const char* name = "fake.png")
            : width(textureWidth), height(textureHeight), fileName(name)
        {
        }
        int32_t GetWidth() override { return width; }
        int32_t GetHeight() override { return height; }
        int32_t GetFormat() override { return 0; }
        int32_t GetType() override { return 1; }
        // The same id for every fake, so code that compares ids can't tell two of them apart; the
        // draw records hold the texture's address instead.
        uint32_t GetTextureId() override { return 0; }
        void Reload() override {}
        // Releasing has no effect, so the size and the file name still read as before.
        void Release() override {}
        bool IsMipmapped() override { return false; }
        Core::String GetFileName() override { return fileName; }

        int32_t width;
        int32_t height;
        Core::String fileName;
    };

    // The fields are public on purpose of use: a test can read or preset a value through them
    // without adding an entry to the log, which many of the getters would do.
    class RecordingRenderer : public Renderer::IRenderer
    {
    public:
        // What was in force when something was drawn.
        struct DrawRecord
        {
            // Points at the string literal passed by the drawing method, so it needs no owner;
            // compare it by content and not by address.
            const char* call = "";
            int first = 0;
            // A draw of nothing shows as last below first: Draw(0) gives first 0 and last -1.
            int last = 0;  // inclusive
            Renderer::PrimitiveType primitive = Renderer::PRIMITIVE_TRIANGLES;
            // An address only. The record does not keep the texture alive, so look through it only
            // while something else still holds the texture.
            Renderer::ITexture* texture = nullptr;  // unit 0
            Math::Matrix4x4 model;
            Math::Matrix4x4 view;
            Math::Matrix4x4 projection;
            Math::Matrix4x4 textureMatrix;  // unit 0
            Math::Color colour;
            Renderer::ViewportRect viewport;
            // These five are the caller's own arrays, not copies. If the caller refills or frees
            // an array after the draw, the record no longer leads to what was drawn, so check the
            // contents in time or compare just the addresses.
            const float* vertices = nullptr;
            const float* texCoords = nullptr;
            const Math::Color* colours = nullptr;
            const uint32_t* indices32 = nullptr;
            const uint16_t* indices16 = nullptr;
            // The states are copies, so later state changes leave an earlier record as it was.
            Renderer::AlphaBlendingState blending;
            Renderer::DepthBufferState depth;
            Renderer::CullingState culling;
            Renderer::AlphaTestingState alphaTest;
            Renderer::ScissorState scissor;
            Renderer::TextureUnit0State unit0;
        };

        // Display and viewport start at the same size, so code that asks for the viewport before
        // setting one gets the full width and height. The diffuse colour is OpenGL's initial one.
        explicit RecordingRenderer(int32_t width = 1024, int32_t height = 768)
        {
            display.width = width;
            display.height = height;
            viewport.width = width;
            viewport.height = height;
            material.diffuse = Math::Color(0.8f, 0.8f, 0.8f, 1.0f);
        }

        // Call log and draw records; turned off, only the counters run.
        bool recordCalls = true;
        // Independent of recordCalls: with this one off, draws still appear by name in the call
        // log but leave no snapshot.
        bool recordDraws = true;
        std::vector<std::string> calls;
        std::vector<DrawRecord> draws;
        // Draws are included here too, because RecordDraw logs before it counts in drawCount.
        long callCount = 0;
        long drawCount = 0;

        // Empties the log and the counters only. Matrices, bound textures, arrays and states stay
        // in force, so the next draw is recorded with whatever was set before the clearing.
        void ClearLog()
        {
            calls.clear();
            draws.clear();
            callCount = 0;
            drawCount = 0;
        }

        // How often a call appears in the log.
        int Count(const char* name) const
        {
            // Names must match in full: "SetIndexArray" does not count the 16-bit variant, which
            // is logged as "SetIndexArray16". With recordCalls off the result covers only what was
            // logged earlier.
            int n = 0;
            for (const auto& call : calls)
                n += call == name;
            return n;
        }

        // The position of the first logged call of that name at or after
        // start, or -1.
        int Find(const char* name, int start = 0) const
        {
            // A negative start becomes a huge unsigned value, so the loop never runs and the
            // result is -1. With the log SetTexture, Draw, SetTexture, a search for "SetTexture"
            // from 1 gives 2. When chaining searches with the previous result plus one, check for
            // -1 first, since that sum restarts at 0.
            for (std::size_t i = static_cast<std::size_t>(start); i < calls.size(); ++i)
                if (calls[i] == name)
                    return static_cast<int>(i);
            return -1;
        }

        // ----- render states -----
#define MARROW_RECORDED_STATE(Kind, Type, member)                                                             \
    void Set##Kind(const Renderer::Type& state) override                                                     \
    {                                                                                                         \
        Log("Set" #Kind);                                                                                     \
        Copy(member, state);                                                                                  \
    }                                                                                                         \
    void Get##Kind(Renderer::Type& state) override                                                           \
    {                                                                                                         \
        Log("Get" #Kind);                                                                                     \
        Copy(state, member);                                                                                  \
    }

        // Each line makes a setter and a getter that log themselves under the first argument, here
        // "SetMaterial" and "GetMaterial". The setter copies the caller's state into the field
        // named last, the getter copies that field out, so a get followed by a set of the same
        // object leaves the field's value in force.
        MARROW_RECORDED_STATE(Material, Material, material)
        MARROW_RECORDED_STATE(NormalizeNormals, NormalizeNormalsState, normalizeNormals)
        MARROW_RECORDED_STATE(Lighting, LightingState, lighting)
        MARROW_RECORDED_STATE(TextureUnit7, TextureUnit7State, unit7)
        MARROW_RECORDED_STATE(TextureUnit6, TextureUnit6State, unit6)
        MARROW_RECORDED_STATE(TextureUnit5, TextureUnit5State, unit5)
        MARROW_RECORDED_STATE(TextureUnit4, TextureUnit4State, unit4)
        MARROW_RECORDED_STATE(TextureUnit3, TextureUnit3State, unit3)
        MARROW_RECORDED_STATE(TextureUnit2, TextureUnit2State, unit2)
        MARROW_RECORDED_STATE(TextureUnit1, TextureUnit1State, unit1)
        MARROW_RECORDED_STATE(TextureUnit0, TextureUnit0State, unit0)
        MARROW_RECORDED_STATE(Line, LineState, line)
        MARROW_RECORDED_STATE(Point, PointState, point)
        MARROW_RECORDED_STATE(Dithering, DitheringState, dithering)
        MARROW_RECORDED_STATE(TriangleOffset, TriangleOffsetState, triangleOffset)
        MARROW_RECORDED_STATE(StencilBuffer, StencilBufferState, stencil)
        MARROW_RECORDED_STATE(DepthBuffer, DepthBufferState, depth)
        MARROW_RECORDED_STATE(Shading, ShadingState, shading)
        MARROW_RECORDED_STATE(Filling, FillingState, filling)
        MARROW_RECORDED_STATE(Fog, FogState, fog)
        MARROW_RECORDED_STATE(Culling, CullingState, culling)
        MARROW_RECORDED_STATE(AlphaTesting, AlphaTestingState, alphaTest)
        MARROW_RECORDED_STATE(AlphaBlending, AlphaBlendingState, blending)
        MARROW_RECORDED_STATE(Scissor, ScissorState, scissor)
        MARROW_RECORDED_STATE(ColorMask, ColorMaskState, colorMask)
#undef MARROW_RECORDED_STATE

        // ----- textures, lights, colour -----
        void SetTexture(int unit, const Core::SmartPtr<Renderer::ITexture>& texture) override
        {
            // Binding null has a name of its own, so a test can tell unbinding from binding. The
            // call is logged before the range check: a unit outside 0 to 31 shows in the log but
            // changes nothing.
            Log(texture.Get() != nullptr ? "SetTexture" : "UnbindTexture");
            if (unit >= 0 && unit < 32)
                textures[unit] = texture.Get();
        }
        Core::SmartPtr<Renderer::ITexture> GetTexture(int unit) override
        {
            // Not logged, and null both for an empty unit and for one out of range.
            return unit >= 0 && unit < 32 ? textures[unit] : nullptr;
        }
        void SetLight(int index, const Core::SmartPtr<Renderer::Light>& light) override
        {
            Log("SetLight");
            // Lights are stored as smart pointers, unlike the textures. Indices outside 0 to 7 are
            // logged and then dropped.
            if (index >= 0 && index < 8)
                lights[index] = light;
        }
        Core::SmartPtr<Renderer::Light> GetLight(int index) override
        {
            return index >= 0 && index < 8 ? lights[index] : Core::SmartPtr<Renderer::Light>();
        }
        Math::Vector4D GetTextureGenerationPlane() override { return Math::Vector4D(0, 0, 0, 0); }
        void SetCurrentColor(const Math::Color& colour) override
        {
            Log("SetCurrentColor");
            // Read by RecordDraw into the record's colour; the colour array is tracked separately,
            // and setting one does not reset the other.
            currentColour = colour;
        }
        Math::Color GetCurrentColor() override
        {
            Log("GetCurrentColor");
            return currentColour;
        }

        // ----- arrays and draws -----
        void SetVertexArray(const float* positions) override
        {
            Log("SetVertexArray");
            // Just the address is kept, so the array must outlive any look through it, here or in
            // a record.
            vertices = positions;
        }
        void SetNormalArray(const float* normals) override
        {
            Log("SetNormalArray");
            normalArray = normals;
        }
        void SetColorArray(const Math::Color* colours) override
        {
            Log("SetColorArray");
            colourArray = colours;
        }
        void SetSecondaryColorArray(const Math::Color* colours) override
        {
            Log("SetSecondaryColorArray");
            secondaryColourArray = colours;
        }
        void SetTextureCoordinateArray(int unit, const float* coordinates) override
        {
            Log("SetTextureCoordinateArray");
            // Coordinates of other units are logged without their unit number and leave the stored
            // pointer alone.
            if (unit == 0)
                texCoords = coordinates;
        }
        void SetIndexArray(const uint32_t* indices) override
        {
            Log("SetIndexArray");
            indices32 = indices;
            // Each overload clears the other's pointer, so at most one of the two is set by these
            // calls and a draw record shows which index width was in force.
            indices16 = nullptr;
        }
        void SetIndexArray(const uint16_t* indices) override
        {
            Log("SetIndexArray16");
            indices16 = indices;
            indices32 = nullptr;
        }
        void SetPrimitiveType(Renderer::PrimitiveType type) override
        {
            Log("SetPrimitiveType");
            primitive = type;
        }
        Renderer::PrimitiveType GetPrimitiveType() override { return primitive; }
        // Takes an inclusive last vertex already, so the range goes into the record unchanged.
        void DrawRange(int first, int last) override { RecordDraw("DrawRange", first, last); }
        // Turns a count into an inclusive range from 0: Draw(6) is recorded as 0 to 5.
        void Draw(int count) override { RecordDraw("Draw", 0, count - 1); }
        void DrawPrimitives(Renderer::PrimitiveType type, int firstVertex, int count) override
        {
            // Set before the recording, which reads this field. It stays in force afterwards,
            // although no "SetPrimitiveType" entry appears in the log.
            primitive = type;
            // The count is in primitives, and GetVertexCount turns it into vertices. If that gives
            // 6 with a first vertex of 4, the last is 4 + 6 - 1 = 9.
            RecordDraw("DrawPrimitives", firstVertex, firstVertex + Renderer::GetVertexCount(type, count) - 1);
        }
        void DrawIndexedPrimitives(Renderer::PrimitiveType type, int firstIndex, int count) override
        {
            primitive = type;
            // Here the range counts positions in the index array, not vertex numbers; to learn the
            // vertices, read the indices at those positions.
            RecordDraw("DrawIndexedPrimitives", firstIndex, firstIndex + Renderer::GetVertexCount(type, count) - 1);
        }
        // Buffers are logged but not stored. The array pointers keep their earlier values, so a
        // draw made from buffers still records the last arrays set.
        void SetVertexBuffer(int, const Core::SmartPtr<Renderer::BufferObject>&) override { Log("SetVertexBuffer"); }
        void SetIndexBuffer(const Core::SmartPtr<Renderer::BufferObject>&) override { Log("SetIndexBuffer"); }
        void DrawSurface(const Core::SmartPtr<Renderer::Surface>&, int, int, int, int, int, int, bool, bool) override
        {
            // Surfaces and rectangles appear in the call log alone: they make no draw record and
            // do not raise drawCount.
            Log("DrawSurface");
        }
        void DrawRectangle(float, float, float, float) override { Log("DrawRectangle"); }
        // The stipple settings are remembered without a log entry, and draw records do not include
        // them.
        void SetLineStipple(bool on) override { lineStipple = on; }
        bool IsLineStipple() override { return lineStipple; }
        void SetLineStipplePattern(uint16_t pattern) override { stipplePattern = pattern; }
        uint16_t GetLineStipplePattern() override { return stipplePattern; }
        void SetLineStippleFactor(int factor) override { stippleFactor = factor; }
        int GetLineStippleFactor() override { return stippleFactor; }
        void SwapBuffers() override { Log("SwapBuffers"); }

        // ----- viewport and matrices -----
        void SetViewport(const Renderer::ViewportRect& rect) override
        {
            Log("SetViewport");
            viewport = rect;
        }
        Renderer::ViewportRect GetViewport() override
        {
            // Some getters log and some do not: the viewport, view and projection ones do, the
            // model and texture matrix ones don't. That matters to a test that compares whole call
            // sequences or counts.
            Log("GetViewport");
            return viewport;
        }
        void SetModelMatrix(const Math::Matrix4x4& m) override
        {
            Log("SetModelMatrix");
            model = m;
        }
        Math::Matrix4x4 GetModelMatrix() override { return model; }
        void SetViewMatrix(const Math::Matrix4x4& m) override
        {
            Log("SetViewMatrix");
            view = m;
        }
        Math::Matrix4x4 GetViewMatrix() override
        {
            Log("GetViewMatrix");
            return view;
        }
        void SetProjectionMatrix(const Math::Matrix4x4& m) override
        {
            Log("SetProjectionMatrix");
            projection = m;
        }
        Math::Matrix4x4 GetProjectionMatrix() override
        {
            Log("GetProjectionMatrix");
            return projection;
        }
        void SetTextureMatrix(int unit, const Math::Matrix4x4& m) override
        {
            Log("SetTextureMatrix");
            // Eight units have a matrix, fewer than the 32 that hold a texture. Other units are
            // logged and ignored here, and reading one returns a default-constructed matrix.
            if (unit >= 0 && unit < 8)
                textureMatrices[unit] = m;
        }
        Math::Matrix4x4 GetTextureMatrix(int unit) override
        {
            return unit >= 0 && unit < 8 ? textureMatrices[unit] : Math::Matrix4x4();
        }
        // Both conversions report failure and leave the output vector untouched, so callers take
        // their failure path.
        bool Project(Math::Vector3D&, const Math::Vector3D&) override { return false; }
        bool Unproject(Math::Vector3D&, const Math::Vector3D&) override { return false; }

        // ----- buffers and display -----
        void ClearColor(const Math::Color& colour) override
        {
            Log("ClearColor");
            clearColour = colour;
        }
        // The depth and stencil values are not kept; a test can see that the call came, not with
        // what.
        void ClearDepth(float) override { Log("ClearDepth"); }
        void ClearStencil(int) override { Log("ClearStencil"); }
        void Clear(const Math::Color& colour, float, int) override
        {
            Log("Clear");
            // Overwrites the colour from ClearColor, so the field holds the one given last by
            // either call.
            clearColour = colour;
        }
        // There are no pixels to give, so the caller's buffer comes back empty whatever it held.
        void ReadPixels(std::vector<uint8_t>& buffer) override { buffer.clear(); }
        // Replaces the size, full-screen and vsync values together. The viewport does not follow a
        // new size; it changes through SetViewport.
        void SetDisplaySettings(const Renderer::DisplaySettings& settings) override { display = settings; }
        Renderer::DisplaySettings GetDisplaySettings() override { return display; }
        Renderer::Capabilities GetCapabilities() override { return {}; }
        void ToggleFullScreen() override { display.fullScreen = !display.fullScreen; }
        void SetVSync(bool on) override { display.vsync = on; }
        bool IsVSync() override { return display.vsync; }

        // ----- the renderer's current values -----
        Renderer::DisplaySettings display;
        Renderer::ViewportRect viewport;
        Math::Matrix4x4 model, view, projection;
        // The length matches the bounds checks in SetTextureMatrix and GetTextureMatrix; change
        // them together.
        Math::Matrix4x4 textureMatrices[8];
        // Bound textures, not counted: the callers keep them alive while bound.
        Renderer::ITexture* textures[32] = {};
        Core::SmartPtr<Renderer::Light> lights[8];
        Math::Color currentColour{0.0f, 0.0f, 0.0f, 1.0f};
        Math::Color clearColour;
        Renderer::PrimitiveType primitive = Renderer::PRIMITIVE_TRIANGLES;
        const float* vertices = nullptr;
        const float* normalArray = nullptr;
        const float* texCoords = nullptr;
        const Math::Color* colourArray = nullptr;
        const Math::Color* secondaryColourArray = nullptr;
        const uint32_t* indices32 = nullptr;
        const uint16_t* indices16 = nullptr;
        bool lineStipple = false;
        uint16_t stipplePattern = 0xAAAA;
        int stippleFactor = 1;

        Renderer::Material material;
        Renderer::NormalizeNormalsState normalizeNormals;
        Renderer::LightingState lighting;
        Renderer::TextureUnit7State unit7;
        Renderer::TextureUnit6State unit6;
        Renderer::TextureUnit5State unit5;
        Renderer::TextureUnit4State unit4;
        Renderer::TextureUnit3State unit3;
        Renderer::TextureUnit2State unit2;
        Renderer::TextureUnit1State unit1;
        Renderer::TextureUnit0State unit0;
        Renderer::LineState line;
        Renderer::PointState point;
        Renderer::DitheringState dithering;
        Renderer::TriangleOffsetState triangleOffset;
        Renderer::StencilBufferState stencil;
        Renderer::DepthBufferState depth;
        Renderer::ShadingState shading;
        Renderer::FillingState filling;
        Renderer::FogState fog;
        Renderer::CullingState culling;
        Renderer::AlphaTestingState alphaTest;
        Renderer::AlphaBlendingState blending;
        Renderer::ScissorState scissor;
        Renderer::ColorMaskState colorMask;

    private:
        // Types derived from TexturingState are copied through their CopyFrom, the rest by
        // assignment. The test is made at compile time, so the branch not taken is never
        // instantiated and a state without a CopyFrom still compiles.
        template <class S>
        static void Copy(S& to, const S& from)
        {
            if constexpr (std::is_base_of_v<Renderer::TexturingState, S>)
                to.CopyFrom(from);
            else
                to = from;
        }

        void Log(const char* name)
        {
            // Counted ahead of the flag, so callCount keeps running while the names are not kept,
            // which saves building a string per call.
            ++callCount;
            if (recordCalls)
                calls.emplace_back(name);
        }

        void RecordDraw(const char* name, int first, int last)
        {
            Log(name);
            ++drawCount;
            // Leaves before any matrix or state is copied, so a benchmark can switch off the
            // costly part and still have the count.
            if (!recordDraws)
                return;
            DrawRecord record;
            record.call = name;
            record.first = first;
            record.last = last;
            record.primitive = primitive;
            // Of the texture units, unit 0 alone goes into the record, with its matrix and state;
            // what the others hold has to be read from the fields.
            record.texture = textures[0];
            record.model = model;
            record.view = view;
            record.projection = projection;
            record.textureMatrix = textureMatrices[0];
            record.colour = currentColour;
            record.viewport = viewport;
            record.vertices = vertices;
            record.texCoords = texCoords;
            record.colours = colourArray;
            record.indices32 = indices32;
            record.indices16 = indices16;
            Copy(record.blending, blending);
            Copy(record.depth, depth);
            Copy(record.culling, culling);
            Copy(record.alphaTest, alphaTest);
            Copy(record.scissor, scissor);
            Copy(record.unit0, unit0);
            // Growing the vector may move the records, so don't keep a reference into draws across
            // another draw.
            draws.push_back(record);
        }
    };
}
