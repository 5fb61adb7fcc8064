import { useId } from "react";
import type { PrintSections, PrintSettings } from "../../../print";
import type { Craft } from "../../../base/vocabulary";
import { Disclosure, Switch } from "../../../shell/components";
import type { Translate } from "../../../shell/text";
import { toggleSection } from "../choices";
import { SegmentedRow } from "./fields";
import type { OptionsShown } from "./rules";

/** What the cover shows: the chart's colour blocks or the finished piece. */
export type CoverPicture = "chart" | "finished";

export interface IncludeGroupProps {
  readonly settings: PrintSettings;
  readonly onSettings: (settings: PrintSettings) => void;
  readonly craft: Craft;
  readonly shown: OptionsShown;
  /** The active colourway's name, "" when it has none. */
  readonly colorwayName: string;
  readonly coverPicture: CoverPicture;
  readonly onCoverPicture: (picture: CoverPicture) => void;
  readonly t: Translate;
}

/** The parts of the document, and what goes with them: the cover's picture, lots, colourways, symbol sheets. */
export function IncludeGroup(props: IncludeGroupProps) {
  const { settings, onSettings, craft, shown, t } = props;
  const bwId = useId();
  const section = (key: keyof PrintSections, locked: string | null = null) => (
    <Switch
      label={t(`print.include.${key}`)}
      checked={settings.sections[key]}
      disabled={locked !== null}
      {...(locked !== null ? { description: locked } : {})}
      onChange={(on) => onSettings(toggleSection(settings, craft, key, on))}
    />
  );
  const flag = (key: "dyeLots" | "pageMap" | "keyOnChartPages", label: string) => (
    <Switch label={label} checked={settings[key]} onChange={(on) => onSettings({ ...settings, [key]: on })} />
  );
  const reason = shown.bwSheetReason;
  return (
    <fieldset className="vq-print-controls__group">
      <legend>{t("print.group.include")}</legend>
      {section("cover")}
      {shown.coverPicture ? (
        <SegmentedRow<CoverPicture>
          label={t("print.cover.picture")}
          value={props.coverPicture}
          onChange={props.onCoverPicture}
          options={[
            { value: "chart", label: t("print.cover.picture.chart") },
            { value: "finished", label: t("print.cover.picture.finished") },
          ]}
        />
      ) : null}
      {shown.notes ? section("notes") : null}
      {section("materials")}
      {shown.dyeLots ? flag("dyeLots", t("print.include.dyeLots")) : null}
      {section("chart", craft === "crossStitch" ? t("print.include.chart.locked") : null)}
      {shown.colorway ? (
        <SegmentedRow<"active" | "all">
          label={t("print.colorway")}
          value={settings.colorwayId === "all" ? "all" : "active"}
          onChange={(colorwayId) => onSettings({ ...settings, colorwayId })}
          options={[
            { value: "active", label: props.colorwayName || t("print.colorway") },
            { value: "all", label: t("print.colorway.all") },
          ]}
        />
      ) : null}
      {shown.bwSheet ? (
        <>
          <Switch
            label={t("print.include.bwSheet")}
            description={t("print.include.bwSheet.desc")}
            checked={settings.bwSheet}
            disabled={reason !== null && !settings.bwSheet}
            {...(reason !== null ? { describedBy: bwId } : {})}
            onChange={(bwSheet) => onSettings({ ...settings, bwSheet })}
          />
          {reason !== null ? (
            <p id={bwId} className="vq-print-controls__note">
              {t(reason)}
            </p>
          ) : null}
        </>
      ) : null}
      {section("terms")}
      <Disclosure title={t("print.include.more")}>
        <div className="vq-print-controls__more-flags">
          {flag("pageMap", t("print.include.pageMap"))}
          {flag("keyOnChartPages", t("print.include.keyOnChartPages"))}
        </div>
      </Disclosure>
    </fieldset>
  );
}
