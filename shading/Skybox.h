#pragma once

#include <memory>
#include <string>

namespace tav
{

class Camera;
class GameModel;
class Shader;
class Texture;

/// The cube-mapped sky: the model "skybox" at scale 20, drawn centred on the camera with the
/// "skybox" program on the far plane and without depth writes. Drawn after the opaque models it
/// fills only the pixels none of them covered; anything drawn later still lies in front of it.
/// One instance, made by the frame loop and registered under skyb.
class Skybox
{
public:
    /// Takes the cube map of that name, the model "skybox" and the program "skybox" from the
    /// ResourceManager.
    explicit Skybox(const std::string& cubeTextureName);
    ~Skybox();

    Skybox(const Skybox&) = delete;
    Skybox& operator=(const Skybox&) = delete;

    /// Depth test less-or-equal while it draws, no depth writes; the depth function is restored.
    /// Draws nothing when the model, the cube map or the program is missing.
    void Draw(Camera& camera);

    GameModel* GetModel() const { return m_model; }

private:
    GameModel* m_model = nullptr;
    std::shared_ptr<Shader> m_shader;
    std::shared_ptr<Texture> m_cubeTexture;
};

} // namespace tav
