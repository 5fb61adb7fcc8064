import type { FontStoreStorage } from "./kept-file";
import { MarkedRecentStore } from "./marked-recent";

export const FONT_PREFS_FILE = "fonts.json";
export const MAX_FAVORITES = 500;
export const MAX_RECENTS = 20;

export interface FontPrefsState {
  readonly favorites: readonly string[];
  readonly recents: readonly string[];
}

/** The user's favourite and recently used fonts, in `fonts.json` (configuration). */
export class FontPrefs extends MarkedRecentStore<FontPrefsState> {
  constructor(storage: FontStoreStorage, reportError: (error: unknown) => void) {
    super(
      storage,
      {
        file: FONT_PREFS_FILE,
        keys: ["favorites", "recents"],
        maxMarked: MAX_FAVORITES,
        maxRecent: MAX_RECENTS,
        state: (favorites, recents) => ({ favorites, recents }),
        lists: (state) => [state.favorites, state.recents],
      },
      reportError,
    );
  }

  isFavorite(id: string): boolean {
    return this.isMarked(id);
  }

  toggleFavorite(id: string): void {
    this.toggleMarked(id);
  }
}
