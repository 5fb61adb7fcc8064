// Everything the finished look makes once per cell size: the stitch and edge
// masks (through the shared cache), how far they reach out of their cell,
// the coloured sprites, the fabric weave tiles and the stamping textures.
import type { Rgb } from "../../base/vocabulary";
import { hash32, randomStream, stringHash } from "../raster/random";
import { colourMask, type YarnSprite } from "../yarn/colour";
import { borderStitch, carriedStrand, fringeTassel, type EdgeSide } from "../yarn/edges";
import { rasterizeMask, supersamplingFor, type YarnMask } from "../yarn/mask";
import type { YarnPrimitive } from "../yarn/primitives";
import { fringeLengthCells, type PieceGeometry, type Sides } from "./geometry";
import { maskBytes, sharedMask } from "./mask-cache";
import { packRgb } from "./palette";
import type { FinishedScene } from "./scene";

/** A painted block of 10 × 10 cells of one colour, copied cell by cell into large pictures. */
export interface StampTexture {
  readonly width: number;
  readonly height: number;
  readonly data: Uint8ClampedArray;
  /** Texture cells (col, row) grouped by orientation. */
  readonly groups: readonly (readonly (readonly [number, number])[])[];
}

interface MaskJob {
  readonly name: string;
  readonly build: () => YarnMask;
  readonly stitch: boolean;
}

const spriteBytes = (s: YarnSprite): number => s.w * s.h * 5;

/**
 * Sprites of one scale past this many bytes drop the least recently used,
 * and its stamp textures start over: a chart of thousands of colours would
 * otherwise keep them all.
 */
export const SCALE_COLOUR_BYTES = 33_554_432;

/** The key of a scale: both cell sizes to four decimals. */
export const scaleKey = (g: PieceGeometry): string => `${g.cw.toFixed(4)}|${g.ch.toFixed(4)}`;

export class ScaleCache {
  readonly key: string;
  /** How far masks reach out of their cell, in cells: left, top, right, bottom. */
  reach: Sides = [0, 0, 0, 0];
  ready = false;
  private readonly masks = new Map<string, YarnMask>();
  private readonly sprites = new Map<string, YarnSprite>();
  private readonly stitchSprites = new Map<number, YarnSprite>();
  readonly fabricTiles = new Map<number, Float32Array>();
  private readonly textures = new Map<number, StampTexture>();
  private readonly jobs: MaskJob[];
  private next = 0;
  private spriteByteCount = 0;
  private textureByteCount = 0;

  constructor(
    private readonly scene: FinishedScene,
    readonly geometry: PieceGeometry,
  ) {
    this.key = scaleKey(geometry);
    this.jobs = [...this.stitchJobs(), ...this.edgeJobs()];
  }

  /** Builds masks until `deadline` (checked after each build but the first) passes; true once all exist. */
  prepare(deadline?: number): boolean {
    let built = 0;
    while (this.next < this.jobs.length) {
      if (deadline !== undefined && built > 0 && performance.now() > deadline) return false;
      const job = this.jobs[this.next++];
      this.masks.set(job.name, job.build());
      built++;
    }
    if (!this.ready) this.reach = this.measureReach();
    this.ready = true;
    return true;
  }

  mask(name: string): YarnMask {
    const mask = this.masks.get(name);
    if (!mask) throw new Error(`finished look: mask ${name} used before it was prepared`);
    return mask;
  }

  /** The sprite of a mask in a colour and tint, made on first use. */
  sprite(name: string, tint: number, rgb: Rgb): YarnSprite {
    return this.keptSprite(this.sprites, `${name}|${tint}|${packRgb(rgb)}`, () =>
      colourMask(this.mask(name), rgb, tint),
    );
  }

  /**
   * The sprite of stitch mask `index` (variant × 8 + orientation) with tint
   * number `tintIndex` (of `tint`) in a colour, keyed by number: a tile asks
   * for one per cell.
   */
  stitchSprite(index: number, tintIndex: number, tint: number, rgb: Rgb): YarnSprite {
    return this.keptSprite(this.stitchSprites, (index * 4 + tintIndex) * 16_777_216 + packRgb(rgb), () =>
      colourMask(this.mask(`s|${index}`), rgb, tint),
    );
  }

  /** The sprite under `key`, made on first use; each map holds its sprites least recently used first. */
  private keptSprite<K>(map: Map<K, YarnSprite>, key: K, make: () => YarnSprite): YarnSprite {
    let sprite = map.get(key);
    if (sprite) {
      map.delete(key);
    } else {
      sprite = make();
      this.spriteByteCount += spriteBytes(sprite);
      if (this.spriteByteCount > SCALE_COLOUR_BYTES) this.dropOldSprites();
    }
    map.set(key, sprite);
    return sprite;
  }

  /** Past the budget, the least recently used stitch sprites and then edge sprites go until a quarter is free. */
  private dropOldSprites(): void {
    const maps: Map<unknown, YarnSprite>[] = [this.stitchSprites, this.sprites];
    for (const map of maps) {
      for (const [key, sprite] of map) {
        if (this.spriteByteCount <= SCALE_COLOUR_BYTES * 0.75) return;
        map.delete(key);
        this.spriteByteCount -= spriteBytes(sprite);
      }
    }
  }

  hasTexture(key: number): boolean {
    return this.textures.has(key);
  }

  /** The stamp texture of a colour key, painted by `paint` when missing; past the budget the others are dropped first. */
  texture(key: number, paint: () => StampTexture): StampTexture {
    let texture = this.textures.get(key);
    if (!texture) {
      texture = paint();
      if (this.textureByteCount > SCALE_COLOUR_BYTES) {
        this.textures.clear();
        this.textureByteCount = 0;
      }
      this.textures.set(key, texture);
      this.textureByteCount += texture.data.byteLength;
    }
    return texture;
  }

  /** Drops sprites (a new palette) and, past 64, the textures. */
  forgetColours(): void {
    this.sprites.clear();
    this.stitchSprites.clear();
    this.spriteByteCount = 0;
    if (this.textures.size > 64) {
      this.textures.clear();
      this.textureByteCount = 0;
    }
  }

  get bytes(): number {
    let total = this.spriteByteCount + this.textureByteCount;
    for (const mask of this.masks.values()) total += maskBytes(mask);
    for (const tile of this.fabricTiles.values()) total += tile.byteLength;
    return total;
  }

  private stitchJobs(): MaskJob[] {
    const { model, maskKey, options } = this.scene;
    const { cw, ch } = this.geometry;
    const jobs: MaskJob[] = [];
    for (let o = 0; o < model.orientations; o++) {
      for (let v = 0; v < model.variants; v++) {
        const name = `s|${v * 8 + o}`;
        jobs.push({
          name,
          stitch: true,
          build: () =>
            sharedMask(`${options.seed}|${maskKey}|${v}|${o}|${this.key}`, () => {
              const rng = randomStream(hash32(options.seed, maskKey, v, o));
              return rasterizeMask(model.build(cw, ch, v, o, rng), supersamplingFor(Math.min(cw, ch)));
            }),
        });
      }
    }
    return jobs;
  }

  private edgeJob(
    name: string,
    max: number,
    z: number,
    stitch: boolean,
    build: (rng: () => number) => YarnPrimitive[],
  ): MaskJob {
    const seed = this.scene.options.seed;
    return {
      name,
      stitch,
      build: () =>
        sharedMask(`${seed}|${name}|${max}|${this.key}`, () =>
          rasterizeMask(build(randomStream(hash32(seed, stringHash(name), 60830))), supersamplingFor(z, max)),
        ),
    };
  }

  private edgeJobs(): MaskJob[] {
    const { options, carries, fringeSides } = this.scene;
    const { cw, ch, yarn } = this.geometry;
    const jobs: MaskJob[] = [];
    const edge = options.edge;
    if (edge.kind === "border") {
      for (const side of BORDER_SIDES)
        for (let v = 0; v < 3; v++)
          jobs.push(
            this.edgeJob(`b|${side}|${v}`, 3, yarn, false, (rng) => borderStitch(1.125 * yarn, yarn, side, rng)),
          );
    }
    if (edge.kind === "fringe") {
      const length = fringeLengthCells(edge.length) * yarn;
      for (const side of fringeSides) {
        const span = side === "top" || side === "bottom" ? cw : ch;
        for (let v = 0; v < 4; v++)
          jobs.push(
            this.edgeJob(`t|${side}|${v}|${edge.length}`, 2, yarn, false, (rng) =>
              fringeTassel(length, span, yarn, side, rng),
            ),
          );
      }
    }
    if (carries) {
      const turned = options.turned;
      for (let v = 0; v < 2; v++)
        jobs.push(
          this.edgeJob(carryName(turned, v), 4, Math.min(cw, ch), true, (rng) => carriedStrand(cw, ch, rng, turned)),
        );
    }
    return jobs;
  }

  private measureReach(): Sides {
    const { cw, ch } = this.geometry;
    let [l, t, r, b] = [0, 0, 0, 0];
    for (const job of this.jobs) {
      if (!job.stitch) continue;
      const m = this.mask(job.name);
      l = Math.max(l, -m.ox / cw);
      t = Math.max(t, -m.oy / ch);
      r = Math.max(r, (m.ox + m.w - cw) / cw);
      b = Math.max(b, (m.oy + m.h - ch) / ch);
    }
    return [l, t, r, b];
  }
}

export const BORDER_SIDES: readonly EdgeSide[] = ["top", "left", "right", "bottom"];

export const carryName = (turned: string | undefined, variant: number): string =>
  turned ? `carry|${turned}|${variant}` : `carry|${variant}`;
