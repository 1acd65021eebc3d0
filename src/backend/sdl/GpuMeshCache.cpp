/*
 * Turns engine meshes into GL buffers and hands out an entry that says which vertex array to bind
 * and which index ranges to draw. A lookup through acquire() finds the entry by mesh address, and
 * only a new, changed or replaced mesh goes on to the GL thread, where buffers are taken and
 * filled. Entries of dead meshes give their buffers to a spare list in collect(), and
 * takeBuffers() draws on that list before creating more. Per-instance data lives in a buffer the
 * caller owns, so bindInstances() must point the bound vertex array at it before an instanced
 * draw.
 */
#include "backend/sdl/GpuMeshCache.h"

#include <cstddef>

namespace backend {

// After an earlier clear() both containers are empty and this makes no GL calls, so the context
// may already be gone by then.
GpuMeshCache::~GpuMeshCache() {
    clear();
}

// The pointer returned stays good while other meshes are added, since an unordered_map doesn't
// move its elements on rehash, but collect() or clear() can end it.
const GpuMeshCache::Entry* GpuMeshCache::acquire(const std::shared_ptr<const engine::Mesh>& mesh,
                                                 int64_t frame) {
    if (!mesh || mesh->positions.empty() || mesh->subMeshes.empty()) {
        return nullptr;
    }
    auto it = entries_.find(mesh.get());
    // The address alone doesn't identify a mesh: a new one can be allocated where a dead one lay,
    // even with the same version number, so the owner must still be alive too.
    const bool current = it != entries_.end() && !it->second.owner.expired() &&
                         it->second.version == mesh->version();
    if (!current) {
        // The lambda changes `it` by reference and the code after it reads the result, so this
        // call has to finish before going on.
        onGlThread(thread_, [&] {
            if (it != entries_.end() && it->second.owner.expired()) {
                // A new mesh at the address of one that died: same buffers, fresh data.
                it->second.version = 0;
                it->second.owner = mesh;
            }
            if (it == entries_.end()) {
                Entry e;
                Buffers b = takeBuffers();
                e.vao = b.vao;
                e.vbo = b.vbo;
                e.ibo = b.ibo;
                e.owner = mesh;
                it = entries_.emplace(mesh.get(), std::move(e)).first;
            }
            Entry& e = it->second;
            if (e.version != mesh->version()) {
                upload(*mesh, e);
            }
        });
    }
    Entry& e = it->second;
    e.lastUsedFrame = frame;
    return &e;
}

GpuMeshCache::Buffers GpuMeshCache::takeBuffers() {
    if (!spare_.empty()) {
        Buffers b = spare_.back();
        spare_.pop_back();
        return b;
    }
    // The vertex array remembers its index buffer and the per-vertex layout, so a recycled set
    // needs none of this again, only new data.
    Buffers b;
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ibo);
    objectsCreated_ += 3;
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    const GLsizei stride = kVertexFloats * sizeof(float);
    glEnableVertexAttribArray(kPositionAttr);
    glVertexAttribPointer(kPositionAttr, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(kNormalAttr);
    glVertexAttribPointer(kNormalAttr, 3, GL_FLOAT, GL_FALSE, stride,
                          glBufferOffset(3 * sizeof(float)));
    glEnableVertexAttribArray(kUvAttr);
    glVertexAttribPointer(kUvAttr, 2, GL_FLOAT, GL_FALSE, stride,
                          glBufferOffset(6 * sizeof(float)));
    glEnableVertexAttribArray(kPartAttr);
    glVertexAttribPointer(kPartAttr, 1, GL_FLOAT, GL_FALSE, stride,
                          glBufferOffset(8 * sizeof(float)));
    // Locations 3 to 12 run without a gap from the model matrix to unlit. The divisor of 1
    // advances them once per instance instead of once per vertex.
    for (GLuint a = kModelAttr; a <= kUnlitAttr; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // Set apart from the loop above because location 13, the part, lies between and must keep
    // advancing per vertex.
    for (GLuint a : {kColor2Attr, kUvShiftAttr}) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return b;
}

// Starting the pointers at `first` lets a draw that counts its instances from 0 read from the
// middle of the buffer. An instance is 42 floats, or 168 bytes, so with first = 2 the base is 336
// and the colour, 25 floats in, starts at byte 436. The offsets must match the order in which the
// instance floats are written.
void GpuMeshCache::bindInstances(GlCommandList& gl, GLuint buffer, size_t first) {
    const GLsizei stride = kInstanceFloats * sizeof(float);
    const size_t base = first * static_cast<size_t>(stride);
    auto at = [base](int floats) { return base + static_cast<size_t>(floats) * sizeof(float); };
    gl.bindBuffer(GL_ARRAY_BUFFER, buffer);
    for (GLuint c = 0; c < 4; ++c) {
        gl.vertexAttribPointer(kModelAttr + c, 4, GL_FLOAT, GL_FALSE, stride,
                              at(static_cast<int>(c) * 4));
    }
    for (GLuint c = 0; c < 3; ++c) {
        gl.vertexAttribPointer(kNormalMatAttr + c, 3, GL_FLOAT, GL_FALSE, stride,
                              at(16 + static_cast<int>(c) * 3));
    }
    gl.vertexAttribPointer(kColorAttr, 4, GL_FLOAT, GL_FALSE, stride, at(25));
    gl.vertexAttribPointer(kUvRectAttr, 4, GL_FLOAT, GL_FALSE, stride, at(29));
    gl.vertexAttribPointer(kUnlitAttr, 1, GL_FLOAT, GL_FALSE, stride, at(33));
    gl.vertexAttribPointer(kColor2Attr, 4, GL_FLOAT, GL_FALSE, stride, at(34));
    gl.vertexAttribPointer(kUvShiftAttr, 4, GL_FLOAT, GL_FALSE, stride, at(38));
}

void GpuMeshCache::upload(const engine::Mesh& mesh, Entry& e) {
    const size_t n = mesh.positions.size();
    // Normals or coordinates that don't number exactly one per position are ignored as a whole and
    // read as zeros.
    const bool hasNormals = mesh.normals.size() == n;
    const bool hasUvs = mesh.uvs.size() == n;
    vertexScratch_.resize(n * kVertexFloats);
    float* v = vertexScratch_.data();
    for (size_t i = 0; i < n; ++i, v += kVertexFloats) {
        const engine::Vec3& p = mesh.positions[i];
        v[0] = p.x;
        v[1] = p.y;
        v[2] = p.z;
        // A mesh without normals reads as flat-lit rather than black.
        engine::Vec3 nrm = hasNormals ? mesh.normals[i] : engine::Vec3(0, 0, 0);
        v[3] = nrm.x;
        v[4] = nrm.y;
        v[5] = nrm.z;
        engine::Vec2 uv = hasUvs ? mesh.uvs[i] : engine::Vec2(0, 0);
        v[6] = uv.x;
        v[7] = uv.y;
        v[8] = -1.0f;  // no part yet
    }
    indexScratch_.clear();
    e.subMeshes.clear();
    bool partsApart = mesh.subMeshes.size() <= kMaxParts;
    for (size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        const auto& sub = mesh.subMeshes[s];
        Range r;
        r.first = static_cast<GLsizei>(indexScratch_.size());
        const auto part = static_cast<float>(s);
        for (uint32_t idx : sub) {
            // Indices past the vertex list would read garbage on some drivers; drop the mesh
            // data's mistake to vertex 0 instead.
            const uint32_t at = idx < n ? idx : 0;
            // Vertex 0 exists here because acquire() turns away meshes without positions.
            indexScratch_.push_back(at);
            float& mark = vertexScratch_[static_cast<size_t>(at) * kVertexFloats + 8];
            // A vertex already marked by another sub-mesh can't carry both part numbers. With
            // sub-meshes {0,1,2} and {2,3,4}, vertex 2 is marked 0 when the second arrives, so the
            // parts can't be drawn as one.
            partsApart = partsApart && (mark < 0.0f || mark == part);
            mark = part;
        }
        // Leftover indices that make no whole triangle stay in the buffer but aren't drawn: 7
        // indices give a count of 6, and the next range starts at 7. Such a leftover also rules
        // out allParts, as it would shift every triangle after it.
        r.count = static_cast<GLsizei>(sub.size() - sub.size() % 3);
        partsApart = partsApart && r.count == static_cast<GLsizei>(sub.size());
        e.subMeshes.push_back(r);
    }
    e.allParts.reset();
    if (partsApart && e.subMeshes.size() > 1) {
        e.allParts = Range{0, static_cast<GLsizei>(indexScratch_.size())};
    }
    // Bound before the index buffer, whose binding is stored in whichever vertex array is current.
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch_.size() * sizeof(float)),
                 vertexScratch_.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(uint32_t)),
                 indexScratch_.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    e.version = mesh.version();
    ++uploads_;
}

// Makes no GL calls, as the buffers only change lists.
void GpuMeshCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            spare_.push_back({it->second.vao, it->second.vbo, it->second.ibo});
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// Deletes on the calling thread, not through thread_, so the context must be current here if any
// buffers are held.
void GpuMeshCache::clear() {
    for (auto& [mesh, e] : entries_) {
        spare_.push_back({e.vao, e.vbo, e.ibo});
    }
    entries_.clear();
    for (const Buffers& b : spare_) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
        glDeleteBuffers(1, &b.ibo);
    }
    spare_.clear();
}

}  // namespace backend
