import { ExternalStore } from "../../base/stores";
import { KeptFile, type FontStoreStorage } from "./kept-file";

export const FONT_PREFS_FILE = "fonts.json";
export const MAX_FAVORITES = 500;
export const MAX_RECENTS = 20;

export interface FontPrefsState {
  readonly favorites: readonly string[];
  readonly recents: readonly string[];
}

/** Distinct strings of 1 to 240 characters, at most `max`. */
const idList = (value: unknown, max: number): string[] => {
  if (!Array.isArray(value)) return [];
  const out = [...new Set(value.filter((v): v is string => typeof v === "string" && v.length >= 1 && v.length <= 240))];
  return out.slice(0, max);
};

const parsePrefs = (value: unknown): FontPrefsState | undefined => {
  if (!value || typeof value !== "object" || Array.isArray(value)) return undefined;
  const v = value as Record<string, unknown>;
  return { favorites: idList(v.favorites, MAX_FAVORITES), recents: idList(v.recents, MAX_RECENTS) };
};

/** The user's favourite and recently used fonts, in `fonts.json` (configuration). */
export class FontPrefs {
  private readonly file: KeptFile;
  private readonly state = new ExternalStore<FontPrefsState>({ favorites: [], recents: [] });
  private loading: Promise<void> | undefined;

  constructor(
    storage: FontStoreStorage,
    private readonly reportError: (error: unknown) => void,
  ) {
    this.file = new KeptFile(storage, "config", FONT_PREFS_FILE);
  }

  readonly subscribe = (listener: () => void): (() => void) => this.state.subscribe(listener);
  readonly getState = (): FontPrefsState => this.state.getSnapshot();

  /** Reads the file once; a missing or unreadable file leaves both lists empty. */
  load(): Promise<void> {
    this.loading ??= this.file.read(parsePrefs).then(
      (prefs) => {
        if (prefs) this.state.setState(prefs);
      },
      (error: unknown) => this.reportError(error),
    );
    return this.loading;
  }

  isFavorite(id: string): boolean {
    return this.getState().favorites.includes(id);
  }

  toggleFavorite(id: string): void {
    const { favorites } = this.getState();
    this.commit({
      ...this.getState(),
      favorites: favorites.includes(id) ? favorites.filter((f) => f !== id) : [...favorites, id].slice(-MAX_FAVORITES),
    });
  }

  /** Puts the font first in the recents; nothing happens when it is already first. */
  used(id: string): void {
    const { recents } = this.getState();
    if (recents[0] === id) return;
    this.commit({ ...this.getState(), recents: [id, ...recents.filter((r) => r !== id)].slice(0, MAX_RECENTS) });
  }

  /** Settles when every write so far has settled. */
  idle(): Promise<void> {
    return this.file.idle();
  }

  private commit(next: FontPrefsState): void {
    this.state.setState(next);
    this.file
      .write(JSON.stringify({ favorites: next.favorites, recents: next.recents }))
      .catch((error: unknown) => this.reportError(error));
  }
}
