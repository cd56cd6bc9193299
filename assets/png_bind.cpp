// Decoding a PNG stream into a new OpenGL texture.
#include "assets/png_bind.h"

#include "assets/png_decode.h"
#include "gl_api.h"

namespace {

int s_nStandardOrientation = 0;

} // namespace

void pngSetStandardOrientation(int nStandard) { s_nStandardOrientation = nStandard; }

unsigned int pngBindF(FILE* pFile, int, int nTrans, pngInfo*, int nWrapST, int nMinFilter, int nMagFilter)
{
    GLint nMaxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &nMaxSize);
    TextureImage texture;
    try {
        if (!DecodePngTexture(pFile, nTrans == PNG_ALPHA, s_nStandardOrientation != 0, nMaxSize, texture))
            return 0;
    } catch (...) {
        // No memory for the picture (std::bad_alloc) or any other failure: no texture, as for a
        // picture that does not decode, and nothing escapes into the caller's window procedure.
        return 0;
    }
    return UploadTexture(texture, nWrapST, nMinFilter, nMagFilter);
}

unsigned int UploadTexture(const TextureImage& texture, int nWrapST, int nMinFilter, int nMagFilter)
{
    GLuint nName = 0;
    glGenTextures(1, &nName);
    glBindTexture(GL_TEXTURE_2D, nName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, nWrapST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, nWrapST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nMinFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nMagFilter);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum nFormat = texture.nComponents == 4 ? GL_RGBA : GL_RGB;
    glGetError(); // an earlier error must not be taken for this upload's
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(nFormat), texture.nWidth, texture.nHeight, 0, nFormat,
                 GL_UNSIGNED_BYTE, texture.texels.data());
    const bool bStored = glGetError() != GL_OUT_OF_MEMORY;
    glPopClientAttrib();
    if (!bStored) {
        // The context had no room for the texels: no texture rather than an empty one.
        glDeleteTextures(1, &nName);
        return 0;
    }
    return nName;
}
