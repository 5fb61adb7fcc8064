import { createContext, useContext, useEffect, useMemo, useSyncExternalStore, type ReactNode } from "react";
import { editorSettingsFor, type SettingsRecord } from "../settings";
import { themeById, type CompleteTheme } from "../theme";
import { LIGHT_FALLBACK_ID, themeFor } from "./active-theme";
import { applyTheme, windowColorFor } from "./apply-theme";

const LINEN = themeById(LIGHT_FALLBACK_ID) as CompleteTheme;

const ThemeContext = createContext<CompleteTheme>(LINEN);

/** The active theme; linen outside the application frame. */
export const useTheme = (): CompleteTheme => useContext(ThemeContext);

export function ThemeProvider({ theme, children }: { readonly theme: CompleteTheme; readonly children?: ReactNode }) {
  return <ThemeContext.Provider value={theme}>{children}</ThemeContext.Provider>;
}

const DARK_QUERY = "(prefers-color-scheme: dark)";

function subscribeDark(listener: () => void): () => void {
  const query = globalThis.matchMedia?.(DARK_QUERY);
  query?.addEventListener("change", listener);
  return () => query?.removeEventListener("change", listener);
}
const systemDark = (): boolean => globalThis.matchMedia?.(DARK_QUERY).matches ?? false;

/** Whether the system asks for dark colours, followed while the component lives. */
export const useSystemDark = (): boolean => useSyncExternalStore(subscribeDark, systemDark);

export interface ThemeTarget {
  readonly root: HTMLElement;
  /** Sets the native window's colour behind the page; failures are ignored. */
  readonly setBackgroundColor: (color: string) => Promise<void>;
}

/**
 * Chooses the active theme from the settings and the system preference,
 * writes it onto the root element and sets the window's colour; again on
 * every change of the settings, the preference or the density.
 */
export function useAppliedTheme(settings: SettingsRecord, coarsePointer: boolean, target: ThemeTarget): CompleteTheme {
  const dark = useSystemDark();
  const theme = useMemo(() => themeFor(settings, dark), [settings, dark]);
  const density = editorSettingsFor(settings, coarsePointer).density;
  const { root, setBackgroundColor } = target;
  useEffect(() => {
    applyTheme(root, theme, settings, density);
    setBackgroundColor(windowColorFor(theme)).catch(() => undefined);
  }, [root, setBackgroundColor, theme, settings, density]);
  return theme;
}
