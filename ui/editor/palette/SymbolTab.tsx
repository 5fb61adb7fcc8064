import type { PaletteEntry } from "../../document";
import { CHART_SYMBOLS, findConfusableEntries } from "../../render";
import { useEditor } from "../view-kit/context";
import { canEdit } from "../gateway/editability";
import { updateColor } from "./operations";

/** The colour's chart symbol: a warning when another colour's looks the same in print, and every built-in symbol to choose from. */
export function SymbolTab({ entry }: { readonly entry: PaletteEntry }) {
  const { core } = useEditor();
  const t = core.t;
  const palette = core.pattern.palette;
  const alike = findConfusableEntries(palette, entry.key, entry.symbolId)[0];
  const users = new Map(palette.filter((e) => e.key !== entry.key && e.symbolId).map((e) => [e.symbolId, e.name]));
  return (
    <div className="vqe-color-symbol">
      {alike ? <p role="alert">{t("colorPanel.symbolAlike", { name: alike.name })}</p> : null}
      <div className="vqe-symbol-grid" role="group" aria-label={t("colorPanel.chooseSymbol")}>
        {CHART_SYMBOLS.map((symbol) => {
          const user = users.get(symbol.id);
          return (
            <button
              key={symbol.id}
              type="button"
              aria-pressed={entry.symbolId === symbol.id}
              aria-label={user ? `${symbol.name} (${user})` : symbol.name}
              title={user ? `${symbol.name} (${user})` : symbol.name}
              data-used={user ? true : undefined}
              disabled={!canEdit(core)}
              onClick={() =>
                entry.symbolId !== symbol.id && updateColor(core, entry.key, { symbolId: symbol.id }, "history.symbol")
              }
            >
              <svg viewBox="0 0 100 100" aria-hidden="true">
                <path d={symbol.d} fillRule="evenodd" />
              </svg>
            </button>
          );
        })}
      </div>
    </div>
  );
}
