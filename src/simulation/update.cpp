#include "simulation/update.h"

#include "particles/cell_math.h"
#include "particles/draw_arithmetic.h"
#include "particles/kinds.h"
#include "particles/spawn.h"
#include "simulation/burst.h"

namespace orv {

namespace {

void Move(Particle& p) {
    p.X = MoveCell(p.X, p.VX);
    p.Y = MoveCell(p.Y, p.VY);
    p.Z = MoveCell(p.Z, p.VZ);
}

// Every velocity is rounded after the drag, so small speeds stop decaying.
void DragAndGravity(Particle& p, double drag, double gravity) {
    p.VX = Store16(drag * p.VX);
    p.VY = Store16(drag * p.VY + gravity);
    p.VZ = Store16(drag * p.VZ);
}

void Age(Particle& p) { p.Timer = Fit16(p.Timer - 1); }

void ExpireIfDone(ParticleTable& t, const Particle& p, int i) {
    if (p.Timer < 0) t.SlotUsed[i] = 0;
}

const Colour& ShellColour(Sim& sim, float c) { return PaletteEntry(sim.table, Store16(c)); }

void UpdateShell(Sim& sim, Particle& p, int i) {
    DragAndGravity(p, 0.98, 10);
    p.Alpha = Fit16(-p.VY);  // a rising shell fades as it slows
    if (p.Kind == kTrailingShell) {
        const float c = 3.0f * sim.Draw();
        const float u1 = sim.Draw();
        const float u2 = sim.Draw();
        const float u3 = sim.Draw();
        const Colour& colour = ShellColour(sim, c);
        SetP2(sim.table, p.X, p.Y, p.Z, Scaled(u1, 60, -30), Scaled(u2, 60, -30), Scaled(u3, 60, -30), colour[0],
              colour[1], colour[2], kSmallSpark, 30);
    } else if (p.Kind == kTwoStageShell) {
        const float c = 3.0f * sim.Draw();  // drawn every step, used once
        if (p.Timer == 0 && p.VY < 200) {
            p.Timer = 1;
            const Colour& colour = ShellColour(sim, c);
            SetP2(sim.table, p.X, p.Y, p.Z, 0.7 * p.VX, 0.7 * p.VY, 0.7 * p.VZ, colour[0], colour[1], colour[2],
                  kBurstingSpark, 2);
        }
    }
    if (p.VY > 0) Bom1(sim, i);
}

// Freed when the countdown reaches exactly 0, or at once without bursts.
void UpdateFlash(ParticleTable& t, Particle& p, int i, int16_t ShowTails, int16_t ShowBursts) {
    Age(p);
    if (p.Timer == 0 || ShowBursts == 0) t.SlotUsed[i] = 0;
    p.Alpha = Fit16(Fit16(2 - ShowTails) * 50);
}

// Kinds 11 to 15: drag and gravity, Alpha from the Timer before ageing, age,
// then the kind's end. They differ only in constants, so they share one
// straight path: in a busy sky they stand mixed in the table, and a jump per
// kind would be mispredicted at row after row.
struct SparkRule {
    double drag, gravity;
    int alphaOffset;  // Alpha = 2 x Timer + offset; Kind 14 has 2.5 x Timer
};

constexpr SparkRule kSparkRules[] = {
    {0.95, 3, 0},   // 11 fading
    {0.95, 3, 30},  // 12 bursting
    {0.95, 3, 30},  // 13 splitting
    {0.95, 3, 0},   // 14 colour-changing
    {0.94, 2, 0},   // 15 small
};

bool IsSpark(int kind) { return static_cast<unsigned>(kind - kFadingSpark) <= kSmallSpark - kFadingSpark; }

int16_t SparkAlpha(int kind, int timer, int offset) {
    const bool scaled = kind == kColourChangingSpark;
    // Within this range every formula fits 16 bits: choose without a jump.
    if (timer >= -13107 && timer <= 13106)
        return static_cast<int16_t>(scaled ? RoundToInt(2.5 * timer) : 2 * timer + offset);
    return scaled ? Store16(2.5 * timer) : Fit16(Fit16(2 * timer) + offset);
}

void UpdateSpark(Sim& sim, Particle& p, int i) {
    const int kind = p.Kind;
    const SparkRule& rule = kSparkRules[kind - kFadingSpark];
    DragAndGravity(p, rule.drag, rule.gravity);
    p.Alpha = SparkAlpha(kind, p.Timer, rule.alphaOffset);
    Age(p);
    if (p.Timer == 25 && kind == kColourChangingSpark) {
        const Colour& c = PaletteEntry(sim.table, p.Extra);
        p.R = c[0];
        p.G = c[1];
        p.B = c[2];
    }
    if (p.Timer >= 0) return;
    if (kind == kBurstingSpark) {
        Bom2(sim, i);
    } else if (kind == kSplittingSpark) {
        Bom3(sim, i);
    } else {
        sim.table.SlotUsed[i] = 0;
    }
}

void UpdateGlitteringSpark(Sim& sim, Particle& p, int i) {
    DragAndGravity(p, 0.95, 6);
    if (sim.Draw() < 0.1) {
        const float timer = GlitterTimer(p.Timer, sim.Draw());
        SetP2(sim.table, p.X, p.Y, p.Z, 0, 0, 0, p.R, p.G, p.B, kGlitter, timer);
    }
    p.Alpha = p.Timer > 50 ? 100 : Fit16(2 * p.Timer);
    Age(p);
    ExpireIfDone(sim.table, p, i);
}

// Glitter neither slows nor falls; it flickers and now and then flashes.
void UpdateGlitter(Sim& sim, Particle& p, int i) {
    p.Alpha = Store16(GlitterAlpha(p.Timer, sim.Draw()));
    if (sim.Draw() < 0.01) SetP2(sim.table, p.X, p.Y, p.Z, 0, 0, 0, p.R, p.G, p.B, kSmallFlash, 2);
    Age(p);
    ExpireIfDone(sim.table, p, i);
}

}  // namespace

void UpdateParticles(Sim& sim, int16_t ShowTails, int16_t ShowBursts) {
    ParticleTable& t = sim.table;
    t.LiveCount = 0;
    int live = 0;  // kept in a register; stored once at the end
    for (int i = 0; i < kUsableRows; ++i) {
        if (t.SlotUsed[i] != -1) continue;
        ++live;
        Particle& p = t.rows[i];
        // Every row first moves by a tenth of its velocity, then follows the
        // rule of its kind. Glitter and flashes rest where they were spawned,
        // and half a busy sky is glitter, so a move by nothing is skipped.
        if ((p.VX | p.VY | p.VZ) != 0) Move(p);
        if (IsSpark(p.Kind)) {
            UpdateSpark(sim, p, i);
            continue;
        }
        switch (p.Kind) {
            case kPlainShell:
            case kTrailingShell:
            case kTwoStageShell:
                UpdateShell(sim, p, i);
                break;
            case kLargeFlash:
            case kMediumFlash:
            case kSmallFlash:
                UpdateFlash(t, p, i, ShowTails, ShowBursts);
                break;
            case kGlitteringSpark:
                UpdateGlitteringSpark(sim, p, i);
                break;
            case kGlitter:
                UpdateGlitter(sim, p, i);
                break;
            default:
                break;  // other codes are only moved
        }
    }
    t.LiveCount = live;
}

void UpdateParticles(ParticleTable& t, Random& random, int16_t ShowTails, int16_t ShowBursts) {
    RandomDraws draws(random);
    Sim sim{t, draws};
    UpdateParticles(sim, ShowTails, ShowBursts);
}

}  // namespace orv
