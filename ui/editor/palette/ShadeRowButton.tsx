import type { CSSProperties } from "react";
import type { Translate } from "../helpers/texts";
import type { NearShade, ShadeRow, ShadesInUse } from "./shades";

export interface ShadeRowProps {
  readonly row: ShadeRow | NearShade;
  /** The line's name is shown when the list mixes lines. */
  readonly showLine: boolean;
  readonly inUse: ShadesInUse;
  readonly disabled: boolean;
  readonly t: Translate;
  readonly onChoose: (row: ShadeRow) => void;
}

/** A multicoloured shade's chip is split: its colour beside a lighter cut of it, so it never reads as a solid. */
function chipStyle({ hex, notSolid }: ShadeRow["shade"]): CSSProperties {
  if (!hex) return {};
  if (!notSolid) return { background: hex };
  return { background: `linear-gradient(135deg, ${hex} 50%, color-mix(in srgb, ${hex} 45%, white) 50%)` };
}

/**
 * One shade of the picker's lists: its chip, name, code and what sets it
 * apart (closeness to the colour, multicoloured, already in the chart). A
 * shade without an on-screen colour cannot be chosen: there is nothing to
 * put into the chart.
 */
export function ShadeRowButton({ row, showLine, inUse, disabled, t, onChoose }: ShadeRowProps) {
  const { line, shade } = row;
  const note = [
    "closeness" in row ? t(`shadePicker.closeness.${row.closeness}`) : null,
    shade.notSolid ? t("shadePicker.multicolor") : null,
    shade === inUse.own ? t("shadePicker.thisColor") : inUse.others.has(shade) ? t("shadePicker.inChart") : null,
  ].filter((part) => part !== null);
  return (
    <button
      type="button"
      role="listitem"
      disabled={disabled || !shade.rgb}
      title={shade.rgb ? `${shade.name} · ${shade.code} · ${line.fullName}` : t("shadePicker.noColor")}
      onClick={() => onChoose(row)}
    >
      <span className="vqe-swatch-block" style={chipStyle(shade)} data-split={shade.notSolid || undefined} />
      <span>{shade.name}</span>
      {showLine ? <span className="vqe-hint">{line.fullName}</span> : null}
      <span className="vqe-mono">
        {shade.codeKind === "item" ? t("shadePicker.itemCode", { code: shade.code }) : shade.code}
      </span>
      {shade.discontinued ? <span>{t("shadePicker.gone")}</span> : null}
      {note.length > 0 ? <span className="vqe-hint">{note.join(" · ")}</span> : null}
    </button>
  );
}
