// Decoding a PNG stream into a new OpenGL texture, on stb_image.
#include "assets/png_bind.h"

#include "assets/texture_image.h"

#include <vector>
#include <windows.h>
#include <GL/gl.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include <stb_image.h>

namespace {

int s_nStandardOrientation = 0;

} // namespace

void pngSetStandardOrientation(int nStandard) { s_nStandardOrientation = nStandard; }

unsigned int pngBindF(FILE* pFile, int, int nTrans, pngInfo*, int nWrapST, int nMinFilter, int nMagFilter)
{
    int nWidth = 0;
    int nHeight = 0;
    int nComponents = 0;
    stbi_uc* pPixels = stbi_load_from_file(pFile, &nWidth, &nHeight, &nComponents, 0);
    if (!pPixels)
        return 0;

    GLint nMaxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &nMaxSize);
    const DecodedImage decoded{pPixels, nWidth, nHeight, nComponents};
    const TextureImage texture =
        MakeTextureImage(decoded, nTrans == PNG_ALPHA, s_nStandardOrientation != 0, nMaxSize);
    stbi_image_free(pPixels);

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
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(nFormat), texture.nWidth, texture.nHeight, 0, nFormat,
                 GL_UNSIGNED_BYTE, texture.texels.data());
    glPopClientAttrib();
    return nName;
}
