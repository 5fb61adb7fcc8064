import type { Orientation, Paper, PrintSettings } from "../../print";
import { Button, SCROLL_COLUMN, SegmentedControl, cx } from "../../shell/components";
import type { Translate } from "../../shell/text";
import type { PictureChoice, PictureSize } from "./picture-job";
import { choosePackage, presetOf, type PrintPackage } from "./choices";
import { chooseRangeMode, type PageRangeState } from "./options/LayoutGroup";
import { SelectRow } from "./options/fields";

export interface PrintControlsProps {
  readonly settings: PrintSettings;
  /** Why the packages with written rows cannot be had for this chart, or null when they can. */
  readonly writtenReason: string | null;
  readonly pageCount: number;
  readonly range: PageRangeState;
  readonly onSettings: (settings: PrintSettings) => void;
  readonly onRange: (range: PageRangeState) => void;
  readonly picture: PictureChoice;
  readonly onPicture: (picture: PictureChoice) => void;
  /** The remote switch `finishedLook.redesign`: the finished piece keeps the chart's edge and drape. */
  readonly finishedRedesign?: boolean;
  /** Opens More options. */
  readonly onMore: () => void;
  readonly t: Translate;
}

const PAPERS: readonly Paper[] = ["letter", "a4"];
const ORIENTATIONS: readonly Orientation[] = ["portrait", "landscape"];
const PACKAGES: readonly PrintPackage[] = ["graph", "pattern", "both"];
const PICTURE_SIZES: readonly PictureSize[] = ["small", "medium", "large", "extraLarge"];
const PICTURE_FORMATS: readonly PictureChoice["format"][] = ["png", "jpeg"];

/**
 * The essentials beside the preview: the package, paper, orientation and
 * pages, the way into More options, and the picture.
 */
export function PrintControls({
  settings,
  writtenReason,
  pageCount,
  range,
  onSettings,
  onRange,
  picture,
  onPicture,
  finishedRedesign = false,
  onMore,
  t,
}: PrintControlsProps) {
  const current = presetOf(settings.sections);
  return (
    <div className={cx("vq-print-controls", SCROLL_COLUMN)} data-frame-panel="">
      <fieldset className="vq-print-controls__packages">
        <legend>
          {t("print.exportChoice.title")}
          {current === "custom" ? (
            <span className="vq-print-controls__status"> · {t("print.exportChoice.custom")}</span>
          ) : null}
        </legend>
        <div role="radiogroup" aria-label={t("print.exportChoice.title")} className="vq-print-controls__tiles">
          {PACKAGES.map((name) => {
            const disabled = name !== "graph" && writtenReason !== null;
            return (
              <button
                key={name}
                type="button"
                role="radio"
                aria-checked={current === name && !disabled}
                aria-disabled={disabled}
                aria-describedby={disabled ? "vq-print-written-reason" : undefined}
                className="vq-print-controls__tile"
                onClick={() => !disabled && onSettings(choosePackage(settings, name))}
              >
                <strong>{t(`print.exportChoice.${name}`)}</strong>
                <span aria-hidden="true">{t(`print.exportChoice.${name}.caption`)}</span>
              </button>
            );
          })}
        </div>
        {writtenReason ? (
          <p id="vq-print-written-reason" className="vq-print-controls__note">
            {writtenReason}
          </p>
        ) : null}
      </fieldset>
      <SelectRow<Paper>
        label={t("print.paper")}
        value={settings.paper}
        options={PAPERS.map((v) => [v, t(`print.paper.${v}`)])}
        onChange={(paper) => onSettings({ ...settings, paper })}
      />
      <SelectRow<Orientation>
        label={t("print.orientation")}
        value={settings.orientation}
        options={ORIENTATIONS.map((v) => [v, t(`print.orientation.${v}`)])}
        onChange={(orientation) => onSettings({ ...settings, orientation })}
      />
      <SelectRow<PageRangeState["mode"]>
        label={t("print.pages")}
        value={range.mode}
        options={[
          ["all", t("print.pages.all", { count: pageCount })],
          ["range", t("print.pages.range")],
        ]}
        onChange={(mode) => {
          onRange(chooseRangeMode(range, mode, pageCount));
          // The pages to print are picked in More options.
          if (mode === "range") onMore();
        }}
      />
      <div className="vq-print-controls__more">
        <Button icon="sliders-horizontal" aria-describedby="vq-print-more-description" onClick={onMore}>
          {t("print.more.open")}
        </Button>
        <p id="vq-print-more-description" className="vq-print-controls__note">
          {t("print.more.description")}
        </p>
      </div>
      <fieldset className="vq-print-controls__picture">
        <legend>{t("print.group.picture")}</legend>
        <SegmentedControl<PictureChoice["look"]>
          label={t("print.look")}
          value={picture.look}
          onChange={(look) => onPicture({ ...picture, look })}
          options={[
            { value: "chart", label: t("print.look.chart") },
            { value: "finished", label: t("print.look.finished") },
          ]}
        />
        {picture.look === "finished" ? (
          finishedRedesign ? null : (
            <p className="vq-print-controls__note">{t("print.look.finished.desc")}</p>
          )
        ) : (
          <SelectRow<PictureSize>
            label={t("print.picture.size")}
            value={picture.size}
            options={PICTURE_SIZES.map((v) => [v, t(`print.picture.size.${v}`)])}
            onChange={(size) => onPicture({ ...picture, size })}
          />
        )}
        <SelectRow<PictureChoice["format"]>
          label={t("print.picture")}
          value={picture.format}
          options={PICTURE_FORMATS.map((v) => [v, t(`print.picture.${v}`)])}
          onChange={(format) => onPicture({ ...picture, format })}
        />
      </fieldset>
    </div>
  );
}
