import {
  defaultCanvasFactory,
  getContext2d,
  type AnyCanvas,
  type AnyContext2d,
  type CanvasFactory,
} from "../tiles/canvas";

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

interface Page {
  readonly canvas: AnyCanvas;
  readonly ctx: AnyContext2d;
  readonly shelves: Shelf[];
  nextY: number;
}

/** Side of one atlas page in pixels (1 MiB of pixels). */
export const ATLAS_PAGE_SIZE = 512;

/**
 * Small drawings (glyphs and symbols of small cells) drawn once and copied
 * afterwards, packed on shelves of equal height. The atlas holds `size` ×
 * `size` pixels in square pages of `pageSize`, made one at a time as the
 * earlier ones fill: the platform allocates a canvas's pixels when it is
 * first drawn into, which for the whole atlas at once would stall a frame.
 * When nothing fits in any page the whole atlas starts over (`resets` counts
 * how often) and keeps its pages.
 */
export class SpriteAtlas {
  private readonly pages: Page[] = [];
  private readonly sprites = new Map<string, Sprite>();
  readonly pageSize: number;
  readonly maxPages: number;
  resets = 0;

  constructor(
    readonly size = 2048,
    private readonly factory: CanvasFactory = defaultCanvasFactory,
    pageSize = ATLAS_PAGE_SIZE,
  ) {
    this.pageSize = Math.min(size, pageSize);
    const perSide = Math.max(1, Math.floor(size / this.pageSize));
    this.maxPages = perSide * perSide;
  }

  get count(): number {
    return this.sprites.size;
  }

  /** Pixels of the pages made so far. */
  get pixels(): number {
    return this.pages.length * this.pageSize * this.pageSize;
  }

  /**
   * The sprite of a key, drawn by `draw` (origin at the sprite's corner,
   * clipped to it) the first time; null when w × h cannot be placed at all.
   */
  get(key: string, w: number, h: number, draw: (ctx: AnyContext2d) => void): Sprite | null {
    const known = this.sprites.get(key);
    if (known) return known;
    if (w <= 0 || h <= 0 || w > this.pageSize || h > this.pageSize) return null;
    let place = this.place(w, h);
    if (!place) {
      this.clear();
      this.resets++;
      place = this.place(w, h);
      if (!place) return null;
    }
    const { page, x, y } = place;
    const ctx = page.ctx;
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
    ctx.translate(x, y);
    draw(ctx);
    ctx.restore();
    const sprite: Sprite = { canvas: page.canvas, x, y, w, h };
    this.sprites.set(key, sprite);
    return sprite;
  }

  private place(w: number, h: number): { page: Page; x: number; y: number } | null {
    for (const page of this.pages) {
      for (const shelf of page.shelves) {
        if (shelf.height === h && this.pageSize - shelf.nextX >= w) {
          const x = shelf.nextX;
          shelf.nextX += w + 1;
          return { page, x, y: shelf.y };
        }
      }
    }
    let page = this.pages.find((p) => p.nextY + h <= this.pageSize);
    if (!page) {
      if (this.pages.length >= this.maxPages) return null;
      page = this.newPage();
    }
    const shelf: Shelf = { y: page.nextY, height: h, nextX: w + 1 };
    page.shelves.push(shelf);
    page.nextY += h + 1;
    return { page, x: 0, y: shelf.y };
  }

  private newPage(): Page {
    const canvas = this.factory.create(this.pageSize, this.pageSize);
    const page: Page = { canvas, ctx: getContext2d(canvas), shelves: [], nextY: 0 };
    this.pages.push(page);
    return page;
  }

  /** Forgets every sprite and clears the pages. */
  clear(): void {
    this.sprites.clear();
    for (const page of this.pages) {
      page.shelves.length = 0;
      page.nextY = 0;
      page.ctx.clearRect(0, 0, this.pageSize, this.pageSize);
    }
  }
}
