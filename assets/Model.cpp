#include "assets/Model.h"

#include "assets/ColladaAccessorCheck.h"
#include "assets/DataFile.h"
#include "assets/DataFolder.h"
#include "assets/DirectXIndexCheck.h"
#include "assets/ImportCheckText.h"
#include "assets/ImportMessages.h"
#include "assets/MaterialLibraryCheck.h"
#include "assets/ModelBudget.h"
#include "assets/ModelFileSystem.h"
#include "assets/ObjFileCheck.h"
#include "assets/ResourceManager.h"
#include "assets/SkeletalAnimator.h"
#include "assets/Texture.h"
#include "assets/VertexAttributes.h"
#include "assets/VertexWeld.h"
#include "engine/FourCC.h"
#include "engine/Log.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <climits>
#include <filesystem>
#include <limits>
#include <new>
#include <utility>

namespace tav
{

namespace
{

// Sizes in bytes of the eight interleaved attributes, whether a mesh holds them or not.
constexpr std::array<uint32_t, Model::Attribute_Count> ATTRIBUTE_SIZES = {12, 12, 8, 16, 16, 16, 12, 12};

// The attributes a vertex array can feed besides the position, which is fed in any case.
constexpr VertexData OPTIONAL_ATTRIBUTES =
    VertexData_Normal | VertexData_Color | VertexData_Bones | VertexData_Tex2D | VertexData_TangentSpace;

constexpr uint32_t MAX_BONE_INFLUENCES = 4;
// Indices are 16-bit: a larger mesh is refused rather than wrapped onto the wrong vertices.
constexpr uint32_t MAX_MESH_VERTICES = 65535;

// The importer's matrices are row-major (translation in the fourth column of each row), GLM's
// column-major: the same matrix, transposed storage.
glm::mat4 ToGlm(const aiMatrix4x4& m)
{
    return glm::transpose(glm::make_mat4(&m.a1));
}

void WriteFloats(uint8_t* vertex, uint32_t offset, const float* values, size_t count)
{
    std::memcpy(vertex + offset, values, count * sizeof(float));
}

bool EndsWithNoCase(const std::string& text, const std::string& end)
{
    if (text.size() < end.size())
        return false;
    for (size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i])
            return false;
    return true;
}

/// The folder of a data file as its path gives it, with its '/' (empty for the working directory).
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

/// The material libraries an OBJ file names, as paths beside it, joined by ", ".
std::string MaterialLibrariesOf(const std::string& objPath, const std::string& content)
{
    std::string joined;
    for (const ObjFileCheck::Library& library : ObjFileCheck::MaterialLibraries(content))
        joined += (joined.empty() ? "" : ", ") + FolderOf(objPath) + library.name;
    return joined;
}

/// True when the OBJ file reads without its material libraries.
bool ReadsWithoutMaterialLibraries(const std::string& path, const std::shared_ptr<const std::string>& content)
{
    Assimp::Importer importer;
    importer.SetIOHandler(new ModelFileSystem(path, content)); // the importer owns it
    ImportMessages quiet; // what this second reading reports was said by the first
    return importer.ReadFile(path, aiProcess_ValidateDataStructure) != nullptr;
}

/// What makes a mesh just read too large for the importer's post-processing (ModelBudget); empty
/// when every mesh keeps to it.
std::string MeshBeyondBudget(const aiScene* scene)
{
    for (uint32_t m = 0; m < scene->mNumMeshes; ++m)
    {
        const aiMesh& mesh = *scene->mMeshes[m];
        if (mesh.mNumVertices > ModelBudget::MESH_VERTICES)
            return "mesh " + std::to_string(m) + " has " + std::to_string(mesh.mNumVertices) +
                   " vertices, more than its 16-bit indices can address (" +
                   std::to_string(ModelBudget::MESH_VERTICES) + ")";
        const ModelBudget::Crowding crowding = ModelBudget::CrowdingOf(mesh);
        if (crowding.pairs > ModelBudget::PAIRS_AT_A_POINT)
            return "mesh " + std::to_string(m) + " has " + std::to_string(crowding.crowd) + " of its " +
                   std::to_string(mesh.mNumVertices) + " vertices at one point (" + std::to_string(crowding.pairs) +
                   " pairs of vertices at one point in all, more than " +
                   std::to_string(ModelBudget::PAIRS_AT_A_POINT) + ")";
    }
    return {};
}

/// True when the path names a file the system resolves inside or outside (every link followed);
/// false when it cannot be resolved (a link that leads back to itself, a path too long), which
/// only opening it can tell.
bool Resolvable(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (!error)
        static_cast<void>(std::filesystem::weakly_canonical(absolute, error));
    return !error;
}

/// The four textures a mesh's material takes from the file, with the texture type naming each.
struct MaterialTextureSlot
{
    aiTextureType type;
    std::shared_ptr<Texture> Material::*field;
};
constexpr std::array<MaterialTextureSlot, 4> MATERIAL_TEXTURES = {{
    {aiTextureType_DIFFUSE, &Material::m_diffuseTexture},
    {aiTextureType_OPACITY, &Material::m_opacityTexture},
    {aiTextureType_NORMALS, &Material::m_normalTexture},
    {aiTextureType_LIGHTMAP, &Material::m_lightmapTexture},
}};

/// " (N <what> in all)" when a line that names the first of several finds more than one.
std::string InAll(size_t count, const char* what)
{
    return count <= 1 ? std::string() : " (" + std::to_string(count) + " " + what + " in all)";
}

/// The meshes of a scene just read that have no normals of their own.
std::vector<uint32_t> MeshesWithoutNormals(const aiScene* scene)
{
    std::vector<uint32_t> meshes;
    for (uint32_t m = 0; scene && m < scene->mNumMeshes; ++m)
        if (scene->mMeshes[m]->mVertices != nullptr && scene->mMeshes[m]->mNormals == nullptr)
            meshes.push_back(m);
    return meshes;
}

/// A file whose meshes lack normals (a COLLADA <triangles> without its NORMAL input) is drawn
/// with the importer's normals: smooth ones round every hard edge of the mesh.
void ReportMeshesWithoutNormals(const std::string& path, const aiScene* scene, const std::vector<uint32_t>& meshes,
                                bool smooth)
{
    if (meshes.empty())
        return;
    const aiMesh* mesh = scene->mMeshes[meshes[0]];
    LogWarning("Model file '%s': mesh %u ('%s') has no normals%s; it is drawn with the importer's %s normals",
               path.c_str(), meshes[0], mesh->mName.C_Str(), InAll(meshes.size(), "meshes").c_str(),
               smooth ? "smooth" : "face");
}

/// The skin joints (mesh index, joint name) that name no node of the scene. The animator finds no
/// node for such a bone, and the vertices it weighs leave the animated pose.
std::vector<std::pair<uint32_t, std::string>> JointsWithoutNodes(const aiScene* scene)
{
    std::vector<std::pair<uint32_t, std::string>> joints;
    if (!scene || !scene->mRootNode)
        return joints;
    for (uint32_t m = 0; m < scene->mNumMeshes; ++m)
    {
        const aiMesh* mesh = scene->mMeshes[m];
        for (uint32_t b = 0; b < mesh->mNumBones; ++b)
            if (scene->mRootNode->FindNode(mesh->mBones[b]->mName) == nullptr)
                joints.emplace_back(m, mesh->mBones[b]->mName.C_Str());
    }
    return joints;
}

void ReportJointsWithoutNodes(const std::string& path, const std::vector<std::pair<uint32_t, std::string>>& joints)
{
    if (joints.empty())
        return;
    LogWarning("Model file '%s': skin joint '%s' of mesh %u names no node%s; the vertices it weighs leave the "
               "animated pose",
               path.c_str(), joints[0].second.c_str(), joints[0].first, InAll(joints.size(), "joints").c_str());
}

/// A texture path of the file that finds no registered texture, whole or without its extension,
/// leaves its mesh without the texture (the INFO lines of the lookup say it only in passing).
void ReportUnfoundTextures(const Model& model, const std::string& path)
{
    std::vector<std::pair<uint32_t, std::string>> unfound;
    for (uint32_t m = 0; m < model.GetMeshCount(); ++m)
        for (const MaterialTextureSlot& slot : MATERIAL_TEXTURES)
        {
            const std::string texture = model.GetMaterialTexturePath(m, slot.type);
            if (texture.empty() || (*model.GetMeshEntry(m).m_material).*slot.field)
                continue;
            const bool named = std::any_of(unfound.begin(), unfound.end(),
                                           [&texture](const auto& entry) { return entry.second == texture; });
            if (!named)
                unfound.emplace_back(m, texture);
        }
    if (unfound.empty())
        return;
    LogWarning("Model file '%s': texture '%s' of mesh %u finds no registered texture%s; the mesh is drawn without "
               "it",
               path.c_str(), unfound[0].second.c_str(), unfound[0].first,
               InAll(unfound.size(), "texture paths").c_str());
}

void ScaleKeyTimes(aiVectorKey* keys, uint32_t count, double factor)
{
    for (uint32_t k = 0; k < count; ++k)
        keys[k].mTime *= factor;
}

void ScaleKeyTimes(aiQuatKey* keys, uint32_t count, double factor)
{
    for (uint32_t k = 0; k < count; ++k)
        keys[k].mTime *= factor;
}

} // namespace

Model::MeshEntry::MeshEntry() : m_material(std::make_shared<Material>()) {}

std::shared_ptr<Model> Model::Load(const std::string& path, const glm::mat4& baseMatrix, MOLF flags)
{
    if (path.empty())
        return nullptr;
    auto model = std::make_shared<Model>(baseMatrix);
    if (model->LoadFromFile(path, flags))
        return model;
    LogError("Model::Load failed for file[%s] with flags[%x]", path.c_str(), flags);
    return nullptr;
}

Model::Model(const glm::mat4& baseMatrix) : m_baseMatrix(baseMatrix) {}

Model::~Model()
{
    DeleteGLObjects();
    Clear();
}

Model::Model(Model&& other) noexcept
    : m_importer(std::move(other.m_importer)), m_scene(std::exchange(other.m_scene, nullptr)),
      m_meshes(std::move(other.m_meshes)), m_animators(std::move(other.m_animators)), m_clips(std::move(other.m_clips)),
      m_baseMatrix(other.m_baseMatrix)
{
    other.Clear();
}

Model& Model::operator=(Model&& other) noexcept
{
    if (this != &other)
    {
        DeleteGLObjects();
        Clear();
        m_importer = std::move(other.m_importer);
        m_scene = std::exchange(other.m_scene, nullptr);
        m_meshes = std::move(other.m_meshes);
        m_animators = std::move(other.m_animators);
        m_clips = std::move(other.m_clips);
        m_baseMatrix = other.m_baseMatrix;
        other.Clear();
    }
    return *this;
}

void Model::DeleteGLObjects()
{
    for (MeshEntry& entry : m_meshes)
    {
        if (entry.m_indexBuffer != 0)
            glDeleteBuffers(1, &entry.m_indexBuffer);
        if (entry.m_vertexBuffer != 0)
            glDeleteBuffers(1, &entry.m_vertexBuffer);
        for (auto& vao : entry.m_vertexArrays)
            glDeleteVertexArrays(1, &vao.second);
        entry.m_indexBuffer = 0;
        entry.m_vertexBuffer = 0;
        entry.m_vertexArrays.clear();
    }
}

void Model::Clear()
{
    m_clips.clear();
    m_animators.clear();
    m_meshes.clear();
    m_scene = nullptr;
    m_importer.reset();
}

bool Model::LoadFromFile(const std::string& path, MOLF flags)
{
    try
    {
        return ImportFromFile(path, flags) && UploadMeshes();
    }
    catch (const std::bad_alloc&)
    {
        LogError("Model file '%s' is left out: there was no memory to load it", path.c_str());
        DeleteGLObjects();
        Clear();
        return false;
    }
}

bool Model::ImportFromFile(const std::string& path, MOLF flags)
{
    if ((flags & MOLF_smoothNormals) && (flags & MOLF_faceNormals))
        LogWarning("MOLF_smoothNormals and MOLF_faceNormals are mutually exclusive, ignoring MOLF_faceNormals");
    const unsigned int steps = MOLFToImporterSteps(flags) | aiProcess_ValidateDataStructure;

    // A model loaded a second time must not leak the buffers of the first file.
    DeleteGLObjects();
    Clear();

    // The file is read once, through the data file door (a folder, device, pipe or a file past
    // the size of a model is refused there, with its line), and the importer reads those bytes.
    auto content = std::make_shared<std::string>();
    std::string why;
    if (!DataFile::Read(path, DataFile::Kind::Model, *content, nullptr, why))
    {
        // A file that is not there fails as a file the importer cannot read.
        if (DataFile::IsMissing(why))
            LogError("Failed parsing mesh '%s': '%s'", path.c_str(), why.c_str());
        else
            LogWarning("Model file '%s' is refused: %s", path.c_str(), why.c_str());
        return false;
    }
    const bool obj = EndsWithNoCase(path, ".obj");

    // The importer writes skin weights at the vertex index the file gives, unchecked: a DirectX
    // file whose indices leave their mesh must not reach it.
    // Nor may a COLLADA file whose accessors read outside their arrays: the importer reads a
    // vertex or key at offset + index * stride unchecked.
    // Nor a file past the model budget (nesting, nodes, vertices, face corners), which would
    // crash the importer, take gigabytes or keep it busy for minutes.
    std::string problem;
    if (!DirectXIndexCheck::CheckContent(*content, problem) || !ColladaAccessorCheck::CheckContent(*content, problem) ||
        (obj && !ObjFileCheck::CheckContent(*content, problem)))
    {
        LogError("Model file '%s' is refused before import: %s", path.c_str(), problem.c_str());
        return false;
    }

    auto files = std::make_unique<ModelFileSystem>(path, content);
    // The material libraries are read here, each once, and served to the importer; one that is
    // refused is not served, and the mesh is read without it, as without a library that is not
    // there. The names of those refused, whose absence the importer would report again.
    std::vector<std::string> refused;
    if (obj)
    {
        const DataFolder folder(path);
        for (const ObjFileCheck::Library& library : ObjFileCheck::MaterialLibraries(*content))
        {
            const std::string libraryPath = FolderOf(path) + library.name;
            refused.push_back(library.name);
            // The importer takes the whole rest of the line for one name.
            if (library.name.find_first_of(" \t") != std::string::npos)
            {
                LogWarning("Model file '%s' names the material library '%s' (line %d): one name with spaces, as "
                           "the importer reads the whole line (one library per mtllib line); it is not read",
                           path.c_str(), library.name.c_str(), library.line);
                continue;
            }
            // A library outside the folder, by its name, is not even opened; the door judges
            // the file it opens once more (a link changed in between).
            if (library.name[0] == '/' || (libraryPath.size() < PATH_MAX && Resolvable(libraryPath) &&
                                           !folder.Holds(libraryPath)))
            {
                LogWarning("Model file '%s' names '%s', which lies outside its data folder; it is not opened",
                           path.c_str(), library.name.c_str());
                continue;
            }
            auto text = std::make_shared<std::string>();
            if (!DataFile::Read(libraryPath, DataFile::Kind::MaterialLibrary, *text, &folder, why))
            {
                // A library that is not there is the importer's to report, as it does.
                if (DataFile::IsMissing(why))
                    refused.pop_back();
                else
                    LogWarning("Material library '%s' of mesh '%s' is refused: %s; the mesh is read without it",
                               libraryPath.c_str(), path.c_str(), why.c_str());
                continue;
            }
            // A material library whose statements come before its first material crashes the
            // importer.
            if (!MaterialLibraryCheck::CheckContent(*text, problem))
            {
                LogError("Material library '%s' of mesh '%s' is refused before import: %s; the mesh is read "
                         "without it",
                         libraryPath.c_str(), path.c_str(), problem.c_str());
                continue;
            }
            files->Serve(libraryPath, std::move(text));
            refused.pop_back();
        }
    }

    m_importer = std::make_unique<Assimp::Importer>();
    m_importer->SetIOHandler(files.release()); // the importer owns it
    // The importer's own structure check refuses indices out of range (and says what it found);
    // its warnings and errors are logged with the file's name.
    ImportMessages messages;
    std::vector<uint32_t> withoutNormals;
    bool outOfMemory = false;
    std::string beyondBudget;
    bool readFailed = false;
    try
    {
        // Read first and post-processed after: a mesh without normals is told from one whose
        // normals the importer made only before the normals step.
        m_scene = m_importer->ReadFile(path, aiProcess_ValidateDataStructure);
        readFailed = m_scene == nullptr;
        withoutNormals = MeshesWithoutNormals(m_scene);
        if (m_scene)
            beyondBudget = MeshBeyondBudget(m_scene);
        if (m_scene && beyondBudget.empty())
            m_scene = m_importer->ApplyPostProcessing(steps & ~aiProcess_ValidateDataStructure);
    }
    catch (const std::bad_alloc&)
    {
        m_scene = nullptr;
        outOfMemory = true;
    }
    messages.Stop();
    // The importer catches what its reading throws and keeps it as its error.
    outOfMemory = outOfMemory || (m_scene == nullptr && std::strstr(m_importer->GetErrorString(), "bad_alloc"));
    if (!beyondBudget.empty())
    {
        LogError("Model file '%s' is refused before post-processing: %s", path.c_str(), beyondBudget.c_str());
        Clear();
        return false;
    }
    if (outOfMemory)
    {
        messages.Forget("bad_alloc");
        messages.LogFor(path, true);
        LogError("Model file '%s' is left out: there was no memory to import it", path.c_str());
        Clear();
        return false;
    }
    // That a refused library is not found was said by the line that refused it; the importer's
    // own guess of a library named like the model is never served, and goes unsaid.
    for (const std::string& library : refused)
        messages.Forget(library);
    if (!refused.empty())
    {
        // Nor need the materials that were not read be named again, or the importer's cut
        // report of a name too long to print.
        messages.Forget("failed to locate material");
        messages.Forget("long message discarded");
    }
    messages.Forget("fallback material file");
    const std::vector<std::pair<uint32_t, std::string>> lostJoints = JointsWithoutNodes(m_scene);
    if (!lostJoints.empty())
        messages.Forget("could not find corresponding node for joint");
    // A failed read's error is the one the line below gives.
    messages.LogFor(path, m_scene == nullptr);
    if (!m_scene && obj && readFailed && ReadsWithoutMaterialLibraries(path, content))
    {
        LogError("Failed parsing material library '%s' of mesh '%s': '%s'",
                 MaterialLibrariesOf(path, *content).c_str(), path.c_str(), m_importer->GetErrorString());
        m_scene = nullptr;
        Clear();
        return false;
    }
    if (!m_scene)
    {
        LogError("Failed parsing mesh '%s': '%s'", path.c_str(), m_importer->GetErrorString());
        m_scene = nullptr;
        Clear();
        return false;
    }
    ReportCollapsedMeshes(path);
    if (steps & (aiProcess_GenSmoothNormals | aiProcess_GenNormals))
        ReportMeshesWithoutNormals(path, m_scene, withoutNormals, (steps & aiProcess_GenSmoothNormals) != 0);
    ReportJointsWithoutNodes(path, lostJoints);
    NormaliseAnimations();
    if (!InitScene())
        return false;
    ReportUnfoundTextures(*this, path);
    return true;
}

void Model::ReportCollapsedMeshes(const std::string& path) const
{
    // Damage the importer reads without a word (a COLLADA accessor stride of -1 puts every
    // vertex on the first): a mesh of several vertices that all lie at one point. Kept, as
    // the file gives it, with a line that says so.
    for (uint32_t m = 0; m < m_scene->mNumMeshes; ++m)
    {
        const aiMesh* mesh = m_scene->mMeshes[m];
        if (mesh->mVertices == nullptr || mesh->mNumVertices < 3)
            continue;
        const aiVector3D& first = mesh->mVertices[0];
        bool collapsed = true;
        for (uint32_t v = 1; v < mesh->mNumVertices && collapsed; ++v)
            collapsed = mesh->mVertices[v] == first;
        if (collapsed)
            LogWarning("Model file '%s': mesh %u has all its %u vertices at one point; it draws nothing", path.c_str(),
                       m, mesh->mNumVertices);
    }
}

void Model::NormaliseAnimations()
{
    // Animations are kept in seconds: the COLLADA reader reports 1000 ticks per second with
    // keys in milliseconds, while clip bounds and evaluation times are seconds. An animation
    // whose file gives no rate keeps its ticks and gets a fall-back rate per clip.
    // The scene belongs to our importer and is not shared, so it may be rewritten here.
    aiScene* scene = const_cast<aiScene*>(m_scene);
    for (uint32_t a = 0; a < scene->mNumAnimations; ++a)
    {
        aiAnimation* animation = scene->mAnimations[a];
        if (!(animation->mTicksPerSecond > 0.0))
            continue;
        const double factor = 1.0 / animation->mTicksPerSecond;
        for (uint32_t c = 0; c < animation->mNumChannels; ++c)
        {
            aiNodeAnim* channel = animation->mChannels[c];
            ScaleKeyTimes(channel->mPositionKeys, channel->mNumPositionKeys, factor);
            ScaleKeyTimes(channel->mRotationKeys, channel->mNumRotationKeys, factor);
            ScaleKeyTimes(channel->mScalingKeys, channel->mNumScalingKeys, factor);
        }
        for (uint32_t c = 0; c < animation->mNumMeshChannels; ++c)
        {
            aiMeshAnim* channel = animation->mMeshChannels[c];
            for (uint32_t k = 0; k < channel->mNumKeys; ++k)
                channel->mKeys[k].mTime *= factor;
        }
        for (uint32_t c = 0; c < animation->mNumMorphMeshChannels; ++c)
        {
            aiMeshMorphAnim* channel = animation->mMorphMeshChannels[c];
            for (uint32_t k = 0; k < channel->mNumKeys; ++k)
                channel->mKeys[k].mTime *= factor;
        }
        animation->mDuration *= factor;
        animation->mTicksPerSecond = 1.0;
    }
}

bool Model::InitScene()
{
    if (!m_scene)
        return false;
    m_meshes.clear();
    m_meshes.reserve(m_scene->mNumMeshes);
    for (uint32_t i = 0; i < m_scene->mNumMeshes; ++i)
        m_meshes.emplace_back(); // each record with its own new Material

    for (uint32_t i = 0; i < m_scene->mNumMeshes; ++i)
    {
        if (!InitMesh(i, m_scene->mMeshes[i]))
        {
            LogError("Initializing mesh[%u] failed in Model::InitScene", i);
            return false;
        }
    }
    if (m_scene->mRootNode)
        InitNodeMatrices(m_scene->mRootNode, aiMatrix4x4());
    return true;
}

bool Model::InitMesh(uint32_t meshIndex, const aiMesh* mesh)
{
    if (meshIndex >= m_meshes.size() || !BuildMeshData(mesh, m_meshes[meshIndex]))
        return false;
    LoadMaterial(meshIndex);
    return true;
}

void Model::ComputeLayout(VertexData attributes, MeshEntry& entry)
{
    uint32_t b = 24;
    if (attributes & VertexData_Tex2D)
        b += 8;
    else if (attributes & VertexData_Color)
        b += 16;
    const bool bones = (attributes & VertexData_Bones) != 0;
    const bool tangents = (attributes & VertexData_TangentSpace) != 0;
    const uint32_t t = bones ? b + 32 : b;

    entry.m_attributes = attributes;
    entry.m_stride = tangents ? t + 24 : t;
    entry.m_offsets = {0, 12, 24, 24, b, bones ? b + 16 : b, t, tangents ? t + 12 : t};
    entry.m_sizes = ATTRIBUTE_SIZES;
}

bool Model::BuildMeshData(const aiMesh* mesh, MeshEntry& entry)
{
    const bool positions = mesh && mesh->HasPositions();
    const bool normals = mesh && mesh->HasNormals();
    const bool texCoords = mesh && mesh->HasTextureCoords(0);
    const bool colors = mesh && mesh->HasVertexColors(0);
    if (!positions || !normals || !(texCoords || colors))
    {
        LogError("A submesh is missing required vertex data! HasPositions[%d] && HasNormals[%d] && "
                 "(HasTexCoords[%d] || HasVertexColors[%d])",
                 positions, normals, texCoords, colors);
        return false;
    }
    const uint32_t vertexCount = mesh->mNumVertices;
    if (vertexCount > MAX_MESH_VERTICES)
    {
        LogError("The mesh has %u vertices, more than its 16-bit indices can address (%u), and is not loaded.",
                 vertexCount, MAX_MESH_VERTICES);
        return false;
    }

    VertexData attributes = VertexData_Position | VertexData_Normal;
    attributes |= texCoords ? VertexData_Tex2D : VertexData_Color;
    if (mesh->HasBones())
        attributes |= VertexData_Bones;
    if (mesh->HasTangentsAndBitangents())
        attributes |= VertexData_TangentSpace;
    ComputeLayout(attributes, entry);

    const uint32_t stride = entry.m_stride;
    const auto& offsets = entry.m_offsets;
    std::vector<uint8_t> data(static_cast<size_t>(stride) * vertexCount, 0);
    entry.m_boundsMin = glm::vec3(std::numeric_limits<float>::max());
    entry.m_boundsMax = glm::vec3(std::numeric_limits<float>::lowest());
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        uint8_t* vertex = data.data() + static_cast<size_t>(v) * stride;
        WriteFloats(vertex, offsets[Attribute_Position], &mesh->mVertices[v].x, 3);
        const glm::vec3 position(mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z);
        entry.m_boundsMin = glm::min(entry.m_boundsMin, position);
        entry.m_boundsMax = glm::max(entry.m_boundsMax, position);
        WriteFloats(vertex, offsets[Attribute_Normal], &mesh->mNormals[v].x, 3);
        if (texCoords)
            WriteFloats(vertex, offsets[Attribute_TexCoord], &mesh->mTextureCoords[0][v].x, 2);
        else
            WriteFloats(vertex, offsets[Attribute_Color], &mesh->mColors[0][v].r, 4);
        if (attributes & VertexData_TangentSpace)
        {
            WriteFloats(vertex, offsets[Attribute_Tangent], &mesh->mTangents[v].x, 3);
            WriteFloats(vertex, offsets[Attribute_Bitangent], &mesh->mBitangents[v].x, 3);
        }
    }

    if (vertexCount == 0)
        entry.m_boundsMin = entry.m_boundsMax = glm::vec3(0.0f);

    if (attributes & VertexData_Bones)
    {
        std::vector<std::vector<std::pair<int32_t, float>>> influences(vertexCount);
        for (uint32_t b = 0; b < mesh->mNumBones; ++b)
        {
            const aiBone* bone = mesh->mBones[b];
            for (uint32_t w = 0; w < bone->mNumWeights; ++w)
            {
                const aiVertexWeight& weight = bone->mWeights[w];
                // A weight naming a vertex the mesh does not have has nowhere to go.
                if (weight.mVertexId < vertexCount)
                    influences[weight.mVertexId].emplace_back(static_cast<int32_t>(b), weight.mWeight);
            }
        }
        for (uint32_t v = 0; v < vertexCount; ++v)
        {
            const auto& list = influences[v];
            if (list.size() > MAX_BONE_INFLUENCES)
            {
                LogError("The model has invalid bone weights and is not loaded.");
                return false;
            }
            int32_t indices[MAX_BONE_INFLUENCES] = {0, 0, 0, 0};
            float weights[MAX_BONE_INFLUENCES] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (size_t k = 0; k < list.size(); ++k)
            {
                indices[k] = list[k].first;
                weights[k] = list[k].second;
            }
            uint8_t* vertex = data.data() + static_cast<size_t>(v) * stride;
            std::memcpy(vertex + offsets[Attribute_BoneIndices], indices, sizeof(indices));
            std::memcpy(vertex + offsets[Attribute_BoneWeights], weights, sizeof(weights));
        }
    }

    // Points and lines have no place in a triangle list; a polygon gives its first triangle.
    std::vector<uint16_t> indices;
    indices.reserve(static_cast<size_t>(mesh->mNumFaces) * 3);
    for (uint32_t f = 0; f < mesh->mNumFaces; ++f)
    {
        const aiFace& face = mesh->mFaces[f];
        if (face.mNumIndices < 3)
            continue;
        for (uint32_t k = 0; k < 3; ++k)
            indices.push_back(static_cast<uint16_t>(face.mIndices[k] & 0xFFFFu));
    }

    entry.m_vertexCount = WeldIdenticalVertices(data, stride, indices);
    entry.m_vertexData = std::move(data);
    entry.m_indices = std::move(indices);
    return true;
}

void Model::InitNodeMatrices(const aiNode* node, const aiMatrix4x4& accumulated)
{
    const aiMatrix4x4 global = accumulated * node->mTransformation;
    for (uint32_t k = 0; k < node->mNumMeshes; ++k)
    {
        const uint32_t index = node->mMeshes[k];
        if (index < m_meshes.size())
            m_meshes[index].m_nodeMatrix = ToGlm(global);
    }
    for (uint32_t c = 0; c < node->mNumChildren; ++c)
        InitNodeMatrices(node->mChildren[c], global);
}

bool Model::UploadMeshes()
{
    for (uint32_t i = 0; i < m_meshes.size(); ++i)
    {
        if (!UploadMesh(i))
            return false;
    }
    return true;
}

bool Model::UploadMesh(uint32_t meshIndex)
{
    MeshEntry& entry = m_meshes[meshIndex];
    if (entry.m_vertexBuffer != 0)
        return true;

    glGenBuffers(1, &entry.m_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, entry.m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(entry.m_vertexData.size()), entry.m_vertexData.data(),
                 GL_STATIC_DRAW);
    // The index data goes up through the array target: binding an element buffer here would
    // change whatever vertex array the caller has bound.
    glGenBuffers(1, &entry.m_indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, entry.m_indexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(entry.m_indices.size() * sizeof(uint16_t)),
                 entry.m_indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (entry.m_attributes & VertexData_Bones)
        entry.m_skinningVertices = std::move(entry.m_vertexData);
    std::vector<uint8_t>().swap(entry.m_vertexData);

    return GenerateVAO(meshIndex, entry.m_attributes);
}

bool Model::GenerateVAOs(VertexData config)
{
    bool all = true;
    for (uint32_t i = 0; i < m_meshes.size(); ++i)
        all = GenerateVAO(i, config) && all;
    return all;
}

bool Model::GenerateVAO(uint32_t meshIndex, VertexData config)
{
    if (meshIndex >= m_meshes.size())
    {
        LogError("No mesh[%u] for VAO generation (the model has %u meshes)", meshIndex,
                 static_cast<uint32_t>(m_meshes.size()));
        return false;
    }
    MeshEntry& entry = m_meshes[meshIndex];
    if (entry.m_vertexArrays.count(config) != 0)
    {
        LogInfo("VAO already exists for mesh[%u] and vertexDataConfig[%u]", meshIndex, config);
        return false;
    }
    // Described from the offset table, a missing attribute would read its neighbour's bytes
    // (past the buffer's end for the last vertex).
    const VertexData missing = config & OPTIONAL_ATTRIBUTES & ~entry.m_attributes;
    if (missing != 0)
    {
        LogError("vertexDataConfig[%u] names attributes [%u] that mesh[%u] does not hold; no VAO made", config, missing,
                 meshIndex);
        return false;
    }
    if (entry.m_vertexBuffer == 0 || entry.m_indexBuffer == 0)
    {
        LogError("mesh[%u] has not been uploaded; no VAO made for vertexDataConfig[%u]", meshIndex, config);
        return false;
    }

    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.m_indexBuffer);

    if (!(config & VertexData_Position))
        LogWarning("VertexData_Position not specified for VAO generation - enabling it anyways!");

    const GLsizei stride = static_cast<GLsizei>(entry.m_stride);
    auto floats = [&](GLuint location, Attribute attribute)
    {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, static_cast<GLint>(entry.m_sizes[attribute] / 4), GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(entry.m_offsets[attribute])));
    };
    floats(VertexAttrib_Position, Attribute_Position);
    if (config & VertexData_Normal)
        floats(VertexAttrib_Normal, Attribute_Normal);
    if (config & VertexData_Tex2D)
        floats(VertexAttrib_TexCoord, Attribute_TexCoord);
    if (config & VertexData_Color)
        floats(VertexAttrib_Color, Attribute_Color);
    if (config & VertexData_Bones)
    {
        // The indices are 32-bit integers in the buffer and reach the shaders as an ivec4.
        glEnableVertexAttribArray(VertexAttrib_BoneIndices);
        glVertexAttribIPointer(
            VertexAttrib_BoneIndices, 4, GL_INT, stride,
            reinterpret_cast<const void*>(static_cast<uintptr_t>(entry.m_offsets[Attribute_BoneIndices])));
        floats(VertexAttrib_BoneWeights, Attribute_BoneWeights);
    }
    if (config & VertexData_TangentSpace)
    {
        floats(VertexAttrib_Tangent, Attribute_Tangent);
        floats(VertexAttrib_Bitangent, Attribute_Bitangent);
    }

    glBindVertexArray(0);
    entry.m_vertexArrays[config] = vao;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

bool Model::BindVAO(uint32_t meshIndex, VertexData config) const
{
    if (meshIndex >= m_meshes.size())
        return false;
    const auto& vaos = m_meshes[meshIndex].m_vertexArrays;
    auto it = vaos.find(config);
    if (it == vaos.end())
        return false;
    glBindVertexArray(it->second);
    return true;
}

uint32_t Model::GetMeshCount() const
{
    return static_cast<uint32_t>(m_meshes.size());
}

uint32_t Model::GetImportedVertexCount(uint32_t meshIndex) const
{
    if (!m_scene || meshIndex >= m_scene->mNumMeshes || !m_scene->mMeshes[meshIndex])
        return 0;
    return m_scene->mMeshes[meshIndex]->mNumVertices;
}

// ---- Materials -------------------------------------------------------------------------------

namespace
{

const aiMaterial* MaterialOf(const aiScene* scene, uint32_t meshIndex)
{
    if (!scene || meshIndex >= scene->mNumMeshes)
        return nullptr;
    const uint32_t materialIndex = scene->mMeshes[meshIndex]->mMaterialIndex;
    if (materialIndex >= scene->mNumMaterials)
        return nullptr;
    return scene->mMaterials[materialIndex];
}

// Copies red, green and blue when the file has the colour (alpha keeps its value), else writes
// the whole default.
template <typename Color>
void LoadColor(const aiMaterial* material, const char* key, unsigned int type, unsigned int index, Color& field,
               const Color& fallback)
{
    aiColor4D color(0.0f, 0.0f, 0.0f, 0.0f);
    if (material && aiGetMaterialColor(material, key, type, index, &color) == AI_SUCCESS)
    {
        field.r = color.r;
        field.g = color.g;
        field.b = color.b;
    }
    else
    {
        field = fallback;
    }
}

float LoadFloat(const aiMaterial* material, const char* key, unsigned int type, unsigned int index, float fallback)
{
    float value = 0.0f;
    unsigned int count = 1;
    if (material && aiGetMaterialFloatArray(material, key, type, index, &value, &count) == AI_SUCCESS)
        return value;
    return fallback;
}

} // namespace

std::string Model::GetMaterialTexturePath(uint32_t meshIndex, aiTextureType type) const
{
    const aiMaterial* material = MaterialOf(m_scene, meshIndex);
    if (!material)
        return std::string();
    aiString path;
    if (aiGetMaterialTexture(material, type, 0, &path) != AI_SUCCESS)
        return std::string();
    return std::string(path.data, path.length);
}

std::shared_ptr<Texture> Model::GetMaterialTexture(uint32_t meshIndex, aiTextureType type) const
{
    const std::string path = GetMaterialTexturePath(meshIndex, type);
    if (path.empty())
        return nullptr;

    const ResourceManager& resources = ResourceManager::GetInstance();
    std::shared_ptr<Texture> texture = resources.GetTexture(path);
    if (texture)
    {
        LogInfo("tried to find type[%d] texture[%s], got[%u]", static_cast<int>(type), path.c_str(),
                texture->GetHandle());
        return texture;
    }
    LogInfo("tried to find type[%d] texture[%s], nothing found", static_cast<int>(type), path.c_str());

    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return nullptr;
    const std::string stem = path.substr(0, dot);
    texture = resources.GetTexture(stem);
    if (texture)
        LogInfo("2nd attempt: tried to find type[%d] texture[%s], got[%u]", static_cast<int>(type), stem.c_str(),
                texture->GetHandle());
    else
        LogInfo("2nd attempt: tried to find type[%d] texture[%s], nothing found", static_cast<int>(type), stem.c_str());
    return texture;
}

void Model::LoadMaterial(uint32_t meshIndex)
{
    if (meshIndex >= m_meshes.size())
        return;
    Material& m = *m_meshes[meshIndex].m_material;
    for (const MaterialTextureSlot& slot : MATERIAL_TEXTURES)
        m.*slot.field = GetMaterialTexture(meshIndex, slot.type);

    LoadDiffuseColor(meshIndex);
    LoadSpecularColor(meshIndex);
    LoadAmbientColor(meshIndex);
    LoadEmissiveColor(meshIndex);
    LoadTransparentColor(meshIndex);

    const aiMaterial* file = MaterialOf(m_scene, meshIndex);
    m.m_shininess = LoadFloat(file, AI_MATKEY_SHININESS, 0.0f);
    m.m_opacity = LoadFloat(file, AI_MATKEY_OPACITY, 1.0f);
    m.m_bumpScaling = LoadFloat(file, AI_MATKEY_BUMPSCALING, 1.0f);
    m.m_refractionIndex = LoadFloat(file, AI_MATKEY_REFRACTI, 0.0f);
    m.m_reflectivity = LoadFloat(file, AI_MATKEY_REFLECTIVITY, 1.0f);
}

void Model::LoadDiffuseColor(uint32_t meshIndex)
{
    if (meshIndex < m_meshes.size())
        LoadColor(MaterialOf(m_scene, meshIndex), AI_MATKEY_COLOR_DIFFUSE,
                  m_meshes[meshIndex].m_material->m_diffuseColor, glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
}

void Model::LoadSpecularColor(uint32_t meshIndex)
{
    if (meshIndex < m_meshes.size())
        LoadColor(MaterialOf(m_scene, meshIndex), AI_MATKEY_COLOR_SPECULAR,
                  m_meshes[meshIndex].m_material->m_specularColor, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

void Model::LoadAmbientColor(uint32_t meshIndex)
{
    if (meshIndex < m_meshes.size())
        LoadColor(MaterialOf(m_scene, meshIndex), AI_MATKEY_COLOR_AMBIENT,
                  m_meshes[meshIndex].m_material->m_ambientColor, glm::vec3(1.0f, 1.0f, 1.0f));
}

void Model::LoadEmissiveColor(uint32_t meshIndex)
{
    if (meshIndex < m_meshes.size())
        LoadColor(MaterialOf(m_scene, meshIndex), AI_MATKEY_COLOR_EMISSIVE,
                  m_meshes[meshIndex].m_material->m_emissiveColor, glm::vec3(0.0f, 0.0f, 0.0f));
}

void Model::LoadTransparentColor(uint32_t meshIndex)
{
    if (meshIndex < m_meshes.size())
        LoadColor(MaterialOf(m_scene, meshIndex), AI_MATKEY_COLOR_TRANSPARENT,
                  m_meshes[meshIndex].m_material->m_transparentColor, glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
}

void Model::SetDiffuseTexture(uint32_t meshIndex, const std::shared_ptr<Texture>& texture)
{
    if (meshIndex < m_meshes.size())
        m_meshes[meshIndex].m_material->m_diffuseTexture = texture;
}

void Model::SetNormalTexture(uint32_t meshIndex, const std::shared_ptr<Texture>& texture)
{
    if (meshIndex < m_meshes.size())
        m_meshes[meshIndex].m_material->m_normalTexture = texture;
}

void Model::SetDiffuseTextureAll(const std::shared_ptr<Texture>& texture)
{
    for (MeshEntry& entry : m_meshes)
        entry.m_material->m_diffuseTexture = texture;
}

void Model::SetNormalTextureAll(const std::shared_ptr<Texture>& texture)
{
    for (MeshEntry& entry : m_meshes)
        entry.m_material->m_normalTexture = texture;
}

void Model::SetDiffuseColorAll(const glm::vec3& color)
{
    for (MeshEntry& entry : m_meshes)
        entry.m_material->m_diffuseColor = glm::vec4(color, 1.0f);
}

void Model::SetSpecularColorAll(const glm::vec3& color)
{
    for (MeshEntry& entry : m_meshes)
        entry.m_material->m_specularColor = glm::vec4(color, 1.0f);
}

void Model::SetAmbientColorAll(const glm::vec3& color)
{
    for (MeshEntry& entry : m_meshes)
        entry.m_material->m_ambientColor = color;
}

void Model::SetEmissiveColorAll(const glm::vec3& color)
{
    for (MeshEntry& entry : m_meshes)
        entry.m_material->m_emissiveColor = color;
}

void Model::SetShininessAll(float value)
{
    for (MeshEntry& entry : m_meshes)
        entry.m_material->m_shininess = value;
}

void Model::SetBumpScalingAll(float value)
{
    for (MeshEntry& entry : m_meshes)
        entry.m_material->m_bumpScaling = value;
}

void Model::SetRefractionIndexAll(float value)
{
    for (MeshEntry& entry : m_meshes)
        entry.m_material->m_refractionIndex = value;
}

void Model::SetReflectivityAll(float value)
{
    for (MeshEntry& entry : m_meshes)
        entry.m_material->m_reflectivity = value;
}

// ---- Animation clips -------------------------------------------------------------------------

bool Model::AddAnimationClip(AnimationClipId id, uint32_t animationIndex, double start, double end,
                             double defaultTicksPerSecond)
{
    if (!m_scene || m_scene->mNumAnimations == 0)
    {
        LogWarning("The scene has no animations. Animation clip '%s' will not be added.", FourCCToString(id));
        return false;
    }
    if (animationIndex >= m_scene->mNumAnimations)
    {
        LogError("Invalid animation index [%u]. Animation clip '%s' will note be added.", animationIndex,
                 FourCCToString(id));
        return false;
    }

    const aiAnimation* animation = m_scene->mAnimations[animationIndex];
    double rate = animation->mTicksPerSecond;
    if (!(rate > 0.0))
    {
        LogWarning("Ticks per second of animation at index %u seem to be too small: [%lf] (Animation clip '%s')",
                   animationIndex, rate, FourCCToString(id));
        if (defaultTicksPerSecond > 0.0)
        {
            rate = defaultTicksPerSecond;
            LogInfo("Ticks per second set to defaultTicksPerSecond. ticksPerSec[%lf]", rate);
        }
        else
        {
            rate = DEFAULT_ANIMATION_TICKS_PER_SECOND;
            LogInfo("Ticks per second set to DEFAULT_ANIMATION_TICKS_PER_SECOND. ticksPerSec[%lf]", rate);
        }
    }

    const double duration = animation->mDuration;
    const double clamped = end < duration ? end : duration;
    if (end > clamped)
        LogWarning("The end-time specified [%lf] has been clamped to [%lf] for animation '%s'", end, clamped,
                   FourCCToString(id));

    AnimationClip clip;
    clip.m_animationIndex = animationIndex;
    clip.m_ticksPerSecond = rate;
    clip.m_start = start;
    clip.m_end = clamped;
    clip.m_evaluator = CreateAnimationEvaluator(animationIndex);

    LogInfo("Adding animation clip '%s': idx[%u], ticksPerSec[%lf], start[%lf], endTicks[%lf], durationTicks[%lf]",
            FourCCToString(id), animationIndex, rate, start, clamped, duration);
    // An id that is already taken keeps its first clip.
    m_clips.emplace(id, clip);
    return true;
}

bool Model::AddAnimationClip(AnimationClipId id, double defaultTicksPerSecond)
{
    if (!m_scene || m_scene->mNumAnimations == 0)
    {
        LogWarning("The scene has no animations. Animation clip '%s' will not be added.", FourCCToString(id));
        return false;
    }
    return AddAnimationClip(id, 0, 0.0, m_scene->mAnimations[0]->mDuration, defaultTicksPerSecond);
}

const AnimationClip* Model::FindAnimationClip(AnimationClipId id) const
{
    auto it = m_clips.find(id);
    return it == m_clips.end() ? nullptr : &it->second;
}

SkeletalAnimator* Model::CreateAnimationEvaluator(uint32_t animationIndex)
{
    if (!m_scene || m_scene->mNumAnimations == 0)
        return nullptr;
    while (m_animators.size() <= animationIndex)
        m_animators.push_back(std::make_unique<SkeletalAnimator>(m_scene, static_cast<uint32_t>(m_animators.size())));
    return m_animators[animationIndex].get();
}

bool Model::GetBoneWeightsAndIndicesForMeshVertex(uint32_t meshIndex, uint32_t vertexIndex, int32_t indices[4],
                                                  float weights[4]) const
{
    if (!m_scene || meshIndex >= m_scene->mNumMeshes)
        return false;
    const aiMesh* mesh = m_scene->mMeshes[meshIndex];
    if (!mesh->HasBones())
        return false;

    std::vector<std::pair<int32_t, float>> influences;
    for (uint32_t b = 0; b < mesh->mNumBones; ++b)
    {
        const aiBone* bone = mesh->mBones[b];
        for (uint32_t w = 0; w < bone->mNumWeights; ++w)
        {
            if (bone->mWeights[w].mVertexId == vertexIndex)
                influences.emplace_back(static_cast<int32_t>(b), bone->mWeights[w].mWeight);
        }
    }
    if (influences.size() > MAX_BONE_INFLUENCES)
    {
        LogError("The model has invalid bone weights in Model::GetBoneWeightsAndIndicesForMeshVertex");
        return false;
    }
    for (uint32_t k = 0; k < MAX_BONE_INFLUENCES; ++k)
    {
        indices[k] = 0;
        weights[k] = 0.0f;
    }
    for (size_t k = 0; k < influences.size(); ++k)
    {
        indices[k] = influences[k].first;
        weights[k] = influences[k].second;
    }
    return true;
}

} // namespace tav
