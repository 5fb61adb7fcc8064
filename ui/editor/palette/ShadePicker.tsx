import { useState } from "react";
import type { YarnLibrary, YarnLine, YarnShade } from "../../document/yarn-library";
import { chartTools } from "../chart-tools";
import { useEditor } from "../view-kit/context";
import { canEdit } from "../gateway/editability";
import { linkShade } from "./operations";
import { openColor } from "../tools/colors";
import { closestShades, lineShades, pickerLines, searchShades, type ShadeRow } from "./shades";

export interface ShadePickerProps {
  readonly colorKey: number;
  /** By default the yarn library less the lines the application hides, as the colour check's suggestions use it. */
  readonly library?: YarnLibrary;
  /** Inside the replacement flow the caller takes the shade; otherwise it is linked to the colour. */
  readonly onChoose?: (line: YarnLine, shade: YarnShade) => void;
  readonly onBack?: () => void;
}

const ALL = "";

/** Matches one colour to a shade of the built-in yarn library, by search or from a line's list. */
export function ShadePicker({ colorKey, library: given, onChoose, onBack }: ShadePickerProps) {
  const { core } = useEditor();
  const t = core.t;
  const library = given ?? chartTools(core).colorCheck.library;
  const entry = core.entry(colorKey);
  const [query, setQuery] = useState("");
  const ownLine = entry?.yarn?.lineId !== undefined ? library.findLine(entry.yarn.lineId) : undefined;
  const lines = pickerLines(core, colorKey, library);
  const [lineId, setLineId] = useState<string>(lines.start?.id ?? ALL);
  if (!entry) return null;
  const name = entry.name;
  const editable = canEdit(core);
  const line = lineId === ALL ? undefined : library.findLine(lineId);

  const choose = ({ line: l, shade }: ShadeRow) => {
    if (onChoose) return onChoose(l, shade);
    const key = linkShade(core, colorKey, l, shade);
    if (key !== null && key !== colorKey) openColor(core, key);
  };

  const searching = query.trim() !== "";
  const rows = searching ? searchShades(library, line?.id ?? null, query) : line ? lineShades(line) : [];
  const nearest = searching ? [] : closestShades(line ? [line] : lines.ordered, entry.rgb);
  const far = nearest.length === 0 || nearest[0].closeness === "notClose";
  const row = (r: ShadeRow, note?: string) => (
    <button
      key={`${r.line.id}/${r.shade.code}${note ? "/near" : ""}`}
      type="button"
      role="listitem"
      disabled={!editable || !r.shade.rgb}
      title={r.shade.rgb ? `${r.shade.name} · ${r.shade.code} · ${r.line.fullName}` : t("shadePicker.noColor")}
      onClick={() => choose(r)}
    >
      <span className="vqe-swatch-block" style={r.shade.hex ? { background: r.shade.hex } : {}} />
      <span>{r.shade.name}</span>
      <span className="vqe-mono">
        {r.shade.codeKind === "item" ? t("shadePicker.itemCode", { code: r.shade.code }) : r.shade.code}
      </span>
      {r.shade.discontinued ? <span>{t("shadePicker.gone")}</span> : null}
      {note ? <span className="vqe-hint">{note}</span> : null}
    </button>
  );
  return (
    <div className="vqe-shade-picker">
      {onBack ? (
        <button type="button" onClick={onBack}>
          ‹ {t("shadePicker.back")}
        </button>
      ) : null}
      <h3>{ownLine ? t("shadePicker.titleLinked", { name }) : t("shadePicker.title", { name })}</h3>
      {library.lines.length === 0 ? (
        <p className="vqe-hint" role="note">
          {t("shadePicker.noLibrary", { name })}
        </p>
      ) : (
        <>
          <label>
            {t("shadePicker.search")}
            <input type="search" value={query} onChange={(e) => setQuery(e.target.value)} />
          </label>
          <label>
            {t("shadePicker.line")}
            <select value={lineId} onChange={(e) => setLineId(e.target.value)}>
              {lines.chooser.map((l) => (
                <option key={l.id} value={l.id}>
                  {l.fullName}
                </option>
              ))}
              <option value={ALL}>{t("shadePicker.allLines")}</option>
            </select>
          </label>
          {searching ? (
            <>
              <h4>{t("shadePicker.shades")}</h4>
              {rows.length === 0 ? <p>{t("shadePicker.none", { query: query.trim() })}</p> : null}
            </>
          ) : (
            <>
              <h4>{t("shadePicker.closest", { name })}</h4>
              {far ? (
                <p>{t("shadePicker.nothingClose", { line: line?.fullName ?? t("shadePicker.anyLine"), name })}</p>
              ) : null}
              <div className="vqe-shade-list" role="list">
                {nearest.map((n) => row(n, t(`shadePicker.closeness.${n.closeness}`)))}
              </div>
              {line ? null : <p>{t("shadePicker.searchAll")}</p>}
            </>
          )}
          <div className="vqe-shade-list" role="list">
            {rows.map((r) => row(r))}
          </div>
        </>
      )}
      <p className="vqe-hint">{t("shadePicker.attribution")}</p>
    </div>
  );
}
