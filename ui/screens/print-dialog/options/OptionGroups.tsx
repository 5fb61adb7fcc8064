import { useMemo } from "react";
import { expandColorways, type PrintDocument, type PrintSettings } from "../../../print";
import type { ChartDocument } from "../../../document";
import type { ColorCheckSettings } from "../../../chart-tools";
import type { Translate } from "../../../shell/text";
import type { WrittenInChoiceProps } from "../WrittenInChoice";
import { ChartGroup } from "./ChartGroup";
import { useHardPairs } from "./hard-pairs";
import { IncludeGroup, type CoverPicture } from "./IncludeGroup";
import { LayoutGroup, type PageRangeState } from "./LayoutGroup";
import { optionsShown, symbolFitSuggestion } from "./rules";

export interface OptionGroupsProps {
  readonly doc: ChartDocument;
  /** The chart's revision: the colour check runs again after every change. */
  readonly revision: number;
  readonly settings: PrintSettings;
  readonly onSettings: (settings: PrintSettings) => void;
  /** The document the preview shows, once laid out. */
  readonly shownDoc: PrintDocument | null;
  /** Every document whose pages the preview turns (a garment piece and its bust companion print several). */
  readonly previewDocs?: readonly PrintDocument[];
  readonly pageCount: number;
  readonly range: PageRangeState;
  readonly onRange: (range: PageRangeState) => void;
  /** Some palette colour has a dye lot from the stash. */
  readonly lots: boolean;
  readonly finishedRedesign: boolean;
  readonly coverPicture: CoverPicture;
  readonly onCoverPicture: (picture: CoverPicture) => void;
  readonly writtenReason: string | null;
  /** The word for the chart's cells in the size texts, when not the printed document's own (a garment's stitches). */
  readonly cellsPlural?: string | null;
  readonly writtenIn: Omit<WrittenInChoiceProps, "t">;
  readonly colorCheckSettings: ColorCheckSettings | undefined;
  /** Closes the dialog and opens the colour check; without it the colour note is not given. */
  readonly onCheckColors: (() => void) | undefined;
  readonly t: Translate;
}

/**
 * More options' settings of the pages: the Chart group beside the page
 * layout and what the pages include, each control shown as the chart and
 * the previewed document allow.
 */
export function OptionGroups(props: OptionGroupsProps) {
  const { doc, settings, onSettings, shownDoc, t } = props;
  const chart = doc.pattern;
  const shown = optionsShown({
    settings,
    chart,
    doc: shownDoc,
    ...(props.previewDocs ? { docs: props.previewDocs } : {}),
    lots: props.lots,
    finishedRedesign: props.finishedRedesign,
  });
  const symbolFit = useMemo(
    () => (shown.symbolsNote && shownDoc ? symbolFitSuggestion(shownDoc, settings) : null),
    [shown.symbolsNote, shownDoc, settings],
  );
  const { onCheckColors } = props;
  const hardPairs = useHardPairs(
    chart,
    props.revision,
    shown.colorCheck && onCheckColors !== undefined,
    props.colorCheckSettings,
  );
  return (
    <div className="vq-print-more__columns">
      <ChartGroup
        doc={doc}
        settings={settings}
        onSettings={onSettings}
        shown={shown}
        symbolFit={symbolFit}
        hardPairs={hardPairs}
        onCheckColors={() => onCheckColors?.()}
        cellsPlural={props.cellsPlural ?? (shownDoc ? shownDoc.info.cellsPlural : "cells")}
        writtenReason={props.writtenReason}
        writtenIn={props.writtenIn}
        t={t}
      />
      <div className="vq-print-more__column">
        <LayoutGroup
          settings={settings}
          onSettings={onSettings}
          pageCount={props.pageCount}
          range={props.range}
          onRange={props.onRange}
          t={t}
        />
        <IncludeGroup
          settings={settings}
          onSettings={onSettings}
          craft={chart.craft}
          shown={shown}
          colorwayName={expandColorways(chart, "active")[0].colorway.name}
          coverPicture={props.coverPicture}
          onCoverPicture={props.onCoverPicture}
          t={t}
        />
      </div>
    </div>
  );
}
