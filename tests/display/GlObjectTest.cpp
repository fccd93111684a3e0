// The renderer's owned GL names: each is deleted exactly once, by whoever holds it last.

#include "platform/render/GlObject.h"

#include "display/DisplayFixture.h"
#include "platform/render/GlApi.h"

#include <utility>

namespace {

using namespace Platform;

// GL only counts a name as an object once it has been bound.
template <typename T>
struct Kind;
template <>
struct Kind<GlBuffer> {
    static void Bind(GLuint name) { glBindBuffer(GL_ARRAY_BUFFER, name); }
    static bool Exists(GLuint name) { return glIsBuffer(name) == GL_TRUE; }
};
template <>
struct Kind<GlVertexArray> {
    static void Bind(GLuint name) { glBindVertexArray(name); }
    static bool Exists(GLuint name) { return glIsVertexArray(name) == GL_TRUE; }
};
template <>
struct Kind<GlTexture> {
    static void Bind(GLuint name) { glBindTexture(GL_TEXTURE_2D, name); }
    static bool Exists(GLuint name) { return glIsTexture(name) == GL_TRUE; }
};
template <>
struct Kind<GlFramebuffer> {
    static void Bind(GLuint name) { glBindFramebuffer(GL_FRAMEBUFFER, name); }
    static bool Exists(GLuint name) { return glIsFramebuffer(name) == GL_TRUE; }
};
template <>
struct Kind<GlRenderbuffer> {
    static void Bind(GLuint name) { glBindRenderbuffer(GL_RENDERBUFFER, name); }
    static bool Exists(GLuint name) { return glIsRenderbuffer(name) == GL_TRUE; }
};

template <typename T>
class GlObjectTest : public ::testing::Test, protected Support::DisplayFixture {
protected:
    void SetUp() override {
        std::string problem = Open(GlslDialect::Core330);
        ASSERT_TRUE(problem.empty()) << problem;
    }

    // Creates the name through the holder, then binds it once so that glIs* will answer for it.
    // The plain number returned outlives the holder, which lets a test ask about a name after its
    // owner is gone.
    static GLuint Made(T& object) {
        object.Create();
        const GLuint name = object;
        Kind<T>::Bind(name);
        // Unbinding leaves the context on its default, so no later check depends on a name that is
        // still bound.
        Kind<T>::Bind(0);
        return name;
    }
    static bool Exists(GLuint name) { return Kind<T>::Exists(name); }
};

using Kinds = ::testing::Types<GlBuffer, GlVertexArray, GlTexture, GlFramebuffer, GlRenderbuffer>;
TYPED_TEST_SUITE(GlObjectTest, Kinds);

TYPED_TEST(GlObjectTest, GoesWithItsLastHolder) {
    GLuint name = 0;
    {
        TypeParam first;
        name = this->Made(first);
        ASSERT_NE(name, 0u);
        // From here both holders are in scope but only the second owns the name. At the closing
        // brace both destructors run, the one for 0 having nothing to delete.
        TypeParam second(std::move(first));
        EXPECT_EQ(GLuint{first}, 0u);
        EXPECT_EQ(GLuint{second}, name);
        EXPECT_TRUE(this->Exists(name)) << "a move must not delete what it hands on";
    }
    EXPECT_FALSE(this->Exists(name));
}

TYPED_TEST(GlObjectTest, ReplacingANameDeletesTheOldOne) {
    TypeParam held;
    const GLuint old = this->Made(held);
    // Creating into a holder that already owns a name must delete that name. The two checks below
    // can both pass only if GL hands out a different number the second time.
    const GLuint remade = this->Made(held);
    EXPECT_FALSE(this->Exists(old)) << "Create again";
    EXPECT_TRUE(this->Exists(remade));

    TypeParam other;
    const GLuint incoming = this->Made(other);
    // Three things happen at once: held drops the remade name, takes over the incoming one, and
    // leaves other at 0.
    held = std::move(other);
    EXPECT_FALSE(this->Exists(remade)) << "moved onto";
    EXPECT_EQ(GLuint{held}, incoming);
    EXPECT_EQ(GLuint{other}, 0u);

    // Reset deletes straight away instead of waiting for the destructor, and the 0 it leaves makes
    // that destructor harmless.
    held.Reset();
    EXPECT_FALSE(this->Exists(incoming)) << "Reset";
    EXPECT_EQ(GLuint{held}, 0u);
}

} // namespace
