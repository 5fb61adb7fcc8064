import { defaultCanvasFactory, getContext2d, type AnyCanvas, type AnyContext2d, type CanvasFactory } from "../tiles/canvas";

export interface Sprite {
  readonly canvas: AnyCanvas;
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
}

interface Shelf {
  readonly y: number;
  readonly height: number;
  nextX: number;
}

/**
 * Small drawings (glyphs and symbols of small cells) drawn once and copied
 * afterwards, packed on shelves of equal height in one square canvas. When
 * nothing fits the whole atlas starts over (`resets` counts how often).
 */
export class SpriteAtlas {
  private canvas: AnyCanvas | null = null;
  private ctx: AnyContext2d | null = null;
  private readonly sprites = new Map<string, Sprite>();
  private shelves: Shelf[] = [];
  private nextY = 0;
  resets = 0;

  constructor(
    readonly size = 2048,
    private readonly factory: CanvasFactory = defaultCanvasFactory,
  ) {}

  get count(): number {
    return this.sprites.size;
  }

  /**
   * The sprite of a key, drawn by `draw` (origin at the sprite's corner,
   * clipped to it) the first time; null when w × h cannot be placed at all.
   */
  get(key: string, w: number, h: number, draw: (ctx: AnyContext2d) => void): Sprite | null {
    const known = this.sprites.get(key);
    if (known) return known;
    if (w <= 0 || h <= 0 || w > this.size || h > this.size) return null;
    let place = this.place(w, h);
    if (!place) {
      this.clear();
      this.resets++;
      place = this.place(w, h);
      if (!place) return null;
    }
    const ctx = this.context();
    ctx.save();
    ctx.beginPath();
    ctx.rect(place.x, place.y, w, h);
    ctx.clip();
    ctx.translate(place.x, place.y);
    draw(ctx);
    ctx.restore();
    const sprite: Sprite = { canvas: this.canvas as AnyCanvas, x: place.x, y: place.y, w, h };
    this.sprites.set(key, sprite);
    return sprite;
  }

  private place(w: number, h: number): { x: number; y: number } | null {
    for (const shelf of this.shelves) {
      if (shelf.height === h && this.size - shelf.nextX >= w) {
        const x = shelf.nextX;
        shelf.nextX += w + 1;
        return { x, y: shelf.y };
      }
    }
    if (this.nextY + h > this.size) return null;
    const shelf: Shelf = { y: this.nextY, height: h, nextX: w + 1 };
    this.shelves.push(shelf);
    this.nextY += h + 1;
    return { x: 0, y: shelf.y };
  }

  private context(): AnyContext2d {
    if (!this.ctx) {
      this.canvas = this.factory.create(this.size, this.size);
      this.ctx = getContext2d(this.canvas);
    }
    return this.ctx;
  }

  /** Forgets every sprite and clears the canvas. */
  clear(): void {
    this.sprites.clear();
    this.shelves = [];
    this.nextY = 0;
    this.ctx?.clearRect(0, 0, this.size, this.size);
  }
}
