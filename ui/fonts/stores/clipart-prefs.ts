import type { FontStoreStorage } from "./kept-file";
import { MarkedRecentStore } from "./marked-recent";

export const CLIPART_PREFS_FILE = "clipart-prefs.json";
export const MAX_CLIPART_FAVOURITES = 1000;
export const MAX_CLIPART_RECENT = 20;

export interface ClipArtPrefsState {
  readonly favourites: readonly string[];
  readonly recent: readonly string[];
}

/** The user's favourite and recently inserted clip art, in `clipart-prefs.json` (configuration). */
export class ClipArtPrefs extends MarkedRecentStore<ClipArtPrefsState> {
  /** `log` is told "clipart.prefs.failed" with the error's message cut to 120 characters. */
  constructor(storage: FontStoreStorage, log: (what: string, fields: { readonly error: string }) => void) {
    super(
      storage,
      {
        file: CLIPART_PREFS_FILE,
        keys: ["favourites", "recent"],
        maxMarked: MAX_CLIPART_FAVOURITES,
        maxRecent: MAX_CLIPART_RECENT,
        state: (favourites, recent) => ({ favourites, recent }),
        lists: (state) => [state.favourites, state.recent],
      },
      (error) =>
        log("clipart.prefs.failed", { error: (error instanceof Error ? error.message : String(error)).slice(0, 120) }),
    );
  }

  isFavourite(id: string): boolean {
    return this.isMarked(id);
  }

  toggleFavourite(id: string): void {
    this.toggleMarked(id);
  }
}
