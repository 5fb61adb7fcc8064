import { useId, useMemo, useRef, useState } from "react";
import { PrimaryButton } from "../../shell/components";
import { useCore, useSettings } from "../../shell/core";
import { SIZE_SHEETS, TEMPLATE_STITCHES, templatePreviewUrl } from "../../templates";
import { ChoiceOption, displayLength, formatLength, radioKeys, unitText } from "../chart-size";
import { ChartShape } from "./ChartShape";
import { chosenSize, firstSheetChoice, sheetChart, stitchTextKey, withSheet, type SheetChoice } from "./size-sheets";
import "./new-chart.css";

const CRAFTS = [
  { tapestry: false, id: "graphghan" },
  { tapestry: true, id: "tapestry" },
] as const;

/**
 * The size sheets: blank crochet charts at set stitch counts. A sheet (with
 * its picture, shown only as an image), one of its sizes, a stitch and
 * graphghan or tapestry, then Create, which opens the chart in this tab's
 * place, keeping the sheet and size so that other sizes can be offered later.
 */
export function SizeSheets({ tabId }: { readonly tabId: string }) {
  const core = useCore();
  const { t } = core;
  const settings = useSettings();
  const { units, terms } = settings.editor;
  const [choice, setChoice] = useState<SheetChoice>(() => firstSheetChoice());
  const creating = useRef(false);
  const ids = useId();
  const pictures = useMemo(() => new Map(SIZE_SHEETS.map((s) => [s.id, templatePreviewUrl(s)])), []);
  const { sheet, size } = chosenSize(choice);
  const { pattern, finished } = useMemo(() => sheetChart(choice, { units, terms }), [choice, units, terms]);
  const { cols, rows } = pattern.grid;
  const optionId = (group: string, id: string) => `${ids}-${group}-${id}`;
  const choose = (next: Partial<SheetChoice>) => setChoice((c) => ({ ...c, ...next }));

  const create = async () => {
    if (creating.current) return;
    creating.current = true;
    try {
      await core.documents.createChart({ pattern, baseName: pattern.meta.title, numbered: false }, tabId);
    } finally {
      creating.current = false;
    }
  };

  const group = <T extends string>(
    name: string,
    entries: readonly T[],
    current: T,
    pick: (id: T) => void,
    option: (id: T) => { label: string; desc?: string; picture?: string },
  ) => (
    <section className="vq-newchart__section" aria-labelledby={`${ids}-${name}`}>
      <h2 id={`${ids}-${name}`} className="vq-newchart__question">
        {t(`start.sheets.${name}`)}
      </h2>
      <div
        role="radiogroup"
        aria-labelledby={`${ids}-${name}`}
        className="vq-newchart__kinds"
        onKeyDown={radioKeys(
          entries,
          current,
          (id) => pick(id as T),
          (id) => optionId(name, id),
        )}
      >
        {entries.map((id) => {
          const { label, desc, picture } = option(id);
          return (
            <ChoiceOption
              key={id}
              id={optionId(name, id)}
              checked={id === current}
              onChoose={() => pick(id)}
              label={label}
              glyph={picture ? <img className="vq-sheet__picture" src={picture} alt="" /> : undefined}
            >
              {desc}
            </ChoiceOption>
          );
        })}
      </div>
    </section>
  );

  return (
    <div className="vq-newchart__body">
      <div className="vq-newchart__choices">
        {group(
          "sheet",
          SIZE_SHEETS.map((s) => s.id),
          sheet.id,
          (id) => setChoice((c) => withSheet(c, id)),
          (id) => {
            const s = SIZE_SHEETS.find((entry) => entry.id === id)!;
            return { label: s.name, desc: s.description, picture: pictures.get(id) };
          },
        )}
        {group(
          "size",
          sheet.sizes.map((s) => s.id),
          size.id,
          (sizeId) => choose({ sizeId }),
          (id) => ({ label: sheet.sizes.find((s) => s.id === id)!.label }),
        )}
        {group(
          "stitch",
          TEMPLATE_STITCHES.filter((s) => sheet.stitches?.includes(s)),
          choice.stitch,
          (stitch) => choose({ stitch }),
          (id) => ({ label: t(stitchTextKey(id, terms)) }),
        )}
        {group(
          "craft",
          CRAFTS.map((c) => c.id),
          choice.tapestry ? "tapestry" : "graphghan",
          (id) => choose({ tapestry: id === "tapestry" }),
          (id) => ({ label: t(`newPattern.kind.${id}`), desc: t(`newPattern.kind.${id}.desc`) }),
        )}
      </div>
      <aside className="vq-newchart__preview" aria-labelledby={`${ids}-yours`}>
        <h2 id={`${ids}-yours`} className="vq-newchart__question">
          {t("newPattern.yourChart")}
        </h2>
        <ChartShape cols={cols} rows={rows} widthIn={finished.widthIn} heightIn={finished.heightIn} />
        <p className="vq-newchart__cells" data-chart-size="">
          {t("start.sheets.counts", { cols, rows })}
        </p>
        <p className="vq-newchart__about">
          {t("newPattern.aboutPlain", {
            width: formatLength(displayLength(finished.widthIn, units)),
            height: formatLength(displayLength(finished.heightIn, units)),
            unit: unitText(t, units),
          })}
        </p>
        <p className="vq-newchart__about">{sheet.notes}</p>
        <PrimaryButton size="lg" fullWidth onClick={() => void create()}>
          {t("newPattern.create")}
        </PrimaryButton>
      </aside>
    </div>
  );
}
