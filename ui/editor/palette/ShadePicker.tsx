import { useState } from "react";
import { parseHex } from "../../document";
import type { YarnLibrary, YarnLine, YarnShade } from "../../document/yarn-library";
import { chartTools } from "../chart-tools";
import type { Translate } from "../helpers/texts";
import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";
import { canEdit } from "../gateway/editability";
import { linkShade } from "./operations";
import { openColor } from "../tools/colors";
import {
  closenessSetting,
  closestShades,
  correctionAddress,
  lineShades,
  pickerLines,
  searchShades,
  shadesInUse,
  type ShadeRow,
} from "./shades";
import { ShadeRowButton } from "./ShadeRowButton";
import { ShadeSource } from "./ShadeSource";
import { skeinOffer } from "./skein-offer";

export interface ShadePickerProps {
  readonly colorKey: number;
  /** By default the yarn library less the lines the application hides, as the colour check's suggestions use it. */
  readonly library?: YarnLibrary;
  /** Inside the replacement flow the caller takes the shade; otherwise it is linked to the colour. */
  readonly onChoose?: (line: YarnLine, shade: YarnShade) => void;
  readonly onBack?: () => void;
}

const ALL = "";

/** "{made} made · {gone} no longer made" when some of the line's shades are gone, else "All {count} shades". */
function countHeading(line: YarnLine, t: Translate): string {
  const gone = line.shades.length - line.currentCount;
  return gone > 0
    ? t("shadePicker.madeGone", { made: line.currentCount, gone })
    : t("shadePicker.allShades", { count: line.shades.length });
}

/** Matches one colour to a shade of the built-in yarn library, by search or from a line's list. */
export function ShadePicker({ colorKey, library: given, onChoose, onBack }: ShadePickerProps) {
  const { core } = useEditor();
  const { shadePickTarget } = useUiState(core);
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
  const inUse = shadesInUse(core, colorKey, library);
  const address = correctionAddress(core.props.yarnLibrary);
  const open = core.props.openUrl;

  const choose = ({ line: l, shade }: ShadeRow) => {
    if (onChoose) return onChoose(l, shade);
    const key = linkShade(core, colorKey, l, shade);
    if (key !== null && key !== colorKey) openColor(core, key);
  };

  const searching = query.trim() !== "";
  const rows = searching ? searchShades(library, line?.id ?? null, query) : line ? lineShades(line) : [];
  const closeness = closenessSetting(core.props.yarnMatch);
  // A colour read from a skein photo is matched in place of the palette's own.
  const target = shadePickTarget !== null ? parseHex(shadePickTarget) : entry.rgb;
  const nearest = searching ? [] : closestShades(line ? [line] : lines.ordered, target, closeness);
  const fromPhoto = !onChoose && editable ? skeinOffer(core, colorKey) : null;
  const far = nearest.length === 0 || nearest[0].closeness === "notClose";
  const lineName = line?.fullName ?? t("shadePicker.anyLine");
  const list = (items: readonly ShadeRow[]) => (
    <div className="vqe-shade-list" role="list">
      {items.map((r) => (
        <ShadeRowButton
          key={`${r.line.id}/${r.shade.code}`}
          row={r}
          showLine={!line}
          inUse={inUse}
          disabled={!editable}
          t={t}
          onChoose={choose}
        />
      ))}
    </div>
  );
  const { r, g, b } = entry.rgb;
  return (
    <div className="vqe-shade-picker">
      {onBack ? (
        <button type="button" onClick={onBack}>
          ‹ {t("shadePicker.back")}
        </button>
      ) : null}
      <h3>
        <span className="vqe-swatch-block" style={{ background: `rgb(${r} ${g} ${b})` }} />
        {ownLine ? t("shadePicker.titleLinked", { name }) : t("shadePicker.title", { name })}
      </h3>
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
                  {t("shadePicker.lineOption", { line: l.fullName, weight: t(`shadePicker.weight.${l.weight}`) })}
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
              <h4>{shadePickTarget !== null ? t("shadePicker.closestSkein") : t("shadePicker.closest", { name })}</h4>
              {line && line.matchable.length === 0 ? (
                <p>{t("shadePicker.noSolid", { line: line.fullName })}</p>
              ) : far ? (
                <p>{t("shadePicker.nothingClose", { line: lineName, name })}</p>
              ) : null}
              {list(nearest)}
              {line ? <h4>{countHeading(line, t)}</h4> : <p>{t("shadePicker.searchAll")}</p>}
            </>
          )}
          {list(rows)}
          {/* Where the names come from and where to correct them: only when there are names to show. */}
          <ShadeSource line={line} correction={address !== null && open ? { address, open } : null} t={t} />
        </>
      )}
      {fromPhoto ? (
        <button type="button" className="vqe-link-row" onClick={fromPhoto}>
          {t("shadePicker.fromPhoto")}
        </button>
      ) : null}
    </div>
  );
}
