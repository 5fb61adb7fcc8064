/** One face of an installed family, as the installed-font list gives it. */
export interface SystemFontFace {
  readonly key: string;
  readonly style: "normal" | "italic" | "oblique";
  readonly weight: number;
  readonly stretch: number;
}

export interface SystemFontFamily {
  readonly family: string;
  /** "mono", "serif", "sans", "display" or "script", as the scan classed the family. */
  readonly kind?: string;
  readonly faces: readonly SystemFontFace[];
}

export interface SystemFontState {
  readonly status: "off" | "loading" | "ready" | "failed";
  readonly families: readonly SystemFontFamily[];
}

export interface SystemFontAccess {
  list(refresh?: boolean): Promise<unknown[]>;
  bytes(key: string): Promise<Uint8Array>;
}

/** How many installed faces' bytes the library holds. */
export const FACE_CACHE_SIZE = 24;

/**
 * The face closest to regular (400) or bold (700) among the faces whose
 * italicness matches the wish; an upright wish falls back to all faces. A
 * bold choice lighter than 600 means the family has no bold (null).
 */
export function chooseSystemFace(
  faces: readonly SystemFontFace[],
  weight: "regular" | "bold",
  italic: boolean,
): SystemFontFace | null {
  let candidates = faces.filter((f) => (f.style !== "normal") === italic);
  if (candidates.length === 0) candidates = italic ? [] : [...faces];
  const target = weight === "bold" ? 700 : 400;
  let best: SystemFontFace | null = null;
  let bestScore = Infinity;
  for (const face of candidates) {
    const score = 10 * Math.abs(face.weight - target) + Math.abs(face.stretch - 5) + (face.style === "oblique" ? 1 : 0);
    if (score < bestScore) {
      best = face;
      bestScore = score;
    }
  }
  if (weight === "bold" && best && best.weight < 600) return null;
  return best;
}

/** Whether a family has both an upright face and a slanted one. */
export const hasItalicPair = (family: SystemFontFamily): boolean =>
  family.faces.some((f) => f.style !== "normal") && family.faces.some((f) => f.style === "normal");

const OFF: SystemFontState = { status: "off", families: [] };

/** The installed fonts on the interface side: the family list, and face bytes through a small cache. */
export class SystemFontLibrary {
  private state: SystemFontState = OFF;
  private index = new Map<string, SystemFontFamily>();
  private loading: Promise<void> | undefined;
  private readonly faces = new Map<string, Promise<Uint8Array>>();
  private readonly listeners = new Set<() => void>();

  constructor(
    private readonly access: SystemFontAccess,
    private readonly enabled: () => boolean,
    private readonly reportError: (error: unknown) => void,
  ) {}

  getState = (): SystemFontState => (this.enabled() ? this.state : OFF);

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private set(state: SystemFontState): void {
    this.state = state;
    this.index = new Map(state.families.map((f) => [f.family, f]));
    for (const listener of this.listeners) listener();
  }

  open(refresh = false): Promise<void> {
    if (!this.enabled()) return Promise.resolve();
    if (!refresh && (this.loading || this.state.status === "ready")) return this.loading ?? Promise.resolve();
    if (this.state.status !== "ready") this.set({ status: "loading", families: this.state.families });
    const loading: Promise<void> = this.access
      .list(refresh)
      .then(
        (families) => this.set({ status: "ready", families: families as SystemFontFamily[] }),
        (error: unknown) => {
          this.reportError(error);
          this.set({ status: "failed", families: [] });
        },
      )
      .finally(() => {
        if (this.loading === loading) this.loading = undefined;
      });
    this.loading = loading;
    return loading;
  }

  family(name: string): SystemFontFamily | null {
    return this.enabled() ? (this.index.get(name) ?? null) : null;
  }

  /** A face's bytes: a key asked again moves to the newest place and shares the request; the 25th key pushes out the oldest; a failed request is forgotten. */
  bytes(key: string): Promise<Uint8Array> {
    const cached = this.faces.get(key);
    if (cached) {
      this.faces.delete(key);
      this.faces.set(key, cached);
      return cached;
    }
    if (this.faces.size >= FACE_CACHE_SIZE) this.faces.delete(this.faces.keys().next().value!);
    const request = this.access.bytes(key);
    this.faces.set(key, request);
    request.catch(() => {
      if (this.faces.get(key) === request) this.faces.delete(key);
    });
    return request;
  }

  /** The regular and bold files of a family for the wish, or null. */
  async files(
    name: string,
    italic: boolean,
  ): Promise<{ regular: Uint8Array; bold: Uint8Array | null; name: string } | null> {
    if (!this.enabled()) return null;
    if (this.state.status !== "ready") await this.open();
    const family = this.family(name);
    if (!family) return null;
    const regular = chooseSystemFace(family.faces, "regular", italic);
    if (!regular) return null;
    const boldFace = chooseSystemFace(family.faces, "bold", italic);
    const [regularBytes, bold] = await Promise.all([
      this.bytes(regular.key),
      boldFace && boldFace.key !== regular.key ? this.bytes(boldFace.key).catch(() => null) : null,
    ]);
    return { regular: regularBytes, bold, name: family.family };
  }
}
