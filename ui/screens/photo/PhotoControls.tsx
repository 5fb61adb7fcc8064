import { normaliseCrop, smallestEyeCells, projectCraft } from "../../photo";
import { Button, PrimaryButton, SCROLL_COLUMN, cx } from "../../shell/components";
import { useCore, useSettings } from "../../shell/core";
import { ColorsStep } from "./colors/ColorsStep";
import { PixelArtColors, PixelArtSize, PixelArtSuggestion } from "./colors/PixelArt";
import { StashTop } from "./colors/StashTop";
import { lineToggled, pickerClosed, chosenLines, stashTicked } from "./colors/yarn";
import { YarnLinePicker } from "./colors/YarnLinePicker";
import { CropStep } from "./crop/CropStep";
import { PicturesSection } from "./crop/PicturesSection";
import { EmbroideryNotice } from "./EmbroideryNotice";
import { KeepDetailsPanel } from "./keep/KeepDetailsPanel";
import { designColorsOf } from "./opening-run";
import { PortraitPrepare, PortraitPreview } from "./portrait/PortraitPanels";
import type { Ready } from "./ready";
import { isWholeCrop } from "./settings/crop";
import { followKindColors } from "./settings/portrait";
import { goToStep, nextStep, runCrop, withChartKind } from "./settings/state";
import { chooseCrop } from "./settings/crop-choice";
import { hasStitches } from "./settings/run";
import { followShape } from "./crop/shape";
import { SizeReadout } from "./size/SizeReadout";
import { SizeStep } from "./size/SizeStep";

/** The controls column: each step's controls, the banners, the yarn-line picker, the size and the actions. */
export function PhotoControls({ ready, canProceed }: { readonly ready: Ready; readonly canProceed: boolean }) {
  const { t } = useCore();
  const { editor } = useSettings();
  const { settings, onSettings: setSettings, portrait, design, opened, source, picture, plan, place, chart } = ready;
  const { background, keep, colors, lines, thing, preview } = ready;
  const { analysis, problem } = source;
  const { bySubject } = background;
  const empty = chart !== null && !hasStitches(chart);
  const next = nextStep(settings);
  const backgroundState = background.state(colors.catalog !== null || colors.inStash);
  const yarn = colors.yarn(ready.run.maxColors);
  const craft = projectCraft(settings.project);
  const keepPanel = (
    <KeepDetailsPanel
      keep={keep.keep}
      config={keep.config}
      view={keep.view}
      onView={keep.onView}
      backgroundRemoved={Boolean(background.inEffect)}
      eyeCells={smallestEyeCells(
        keep.keep.faces,
        picture.turned.width,
        normaliseCrop(runCrop(settings)),
        place?.cols ?? plan.cols,
      )}
      cell={{ one: t(`noun.cell.${craft}`), many: t(`noun.cellsPlural.${craft}`) }}
      onBigger={() => setSettings((s) => goToStep(s, "size"))}
      portrait={portrait}
    />
  );
  const { making } = ready;
  return (
    <section className="vq-photo__panel" data-frame-panel="" ref={colors.panel}>
      <div className={cx("vq-photo__controls", SCROLL_COLUMN)}>
        {portrait && (
          <p className="vq-photo__panel-title">
            <strong>{t("portrait.panel.title")}</strong> · {t(`portrait.step.${settings.step}`)}
          </p>
        )}
        {analysis.looksLikePixelArt && !portrait && !settings.pixelArt && !settings.pixelArtDismissed && (
          <PixelArtSuggestion settings={settings} onSettings={setSettings} />
        )}
        {design && <EmbroideryNotice info={design} />}
        {settings.step === "crop" && !design && (
          <PicturesSection
            pictures={source.pictures}
            cropped={!isWholeCrop(settings.crop) || settings.freehand}
            hint={!portrait}
          />
        )}
        {settings.step === "crop" && (
          <CropStep
            settings={settings}
            onSettings={setSettings}
            big={opened.big}
            picture={picture}
            background={backgroundState}
            thing={thing}
            remove={ready.remove}
            sharpen={ready.sharpen.card}
          />
        )}
        {settings.step === "size" && settings.pixelArt && <PixelArtSize settings={settings} onSettings={setSettings} />}
        {settings.step === "colors" && settings.pixelArt && (
          <PixelArtColors
            settings={settings}
            onSettings={setSettings}
            distinctColors={analysis.distinctColors}
            colors={chart?.colors.length}
            yarn={yarn}
          />
        )}
        {settings.step === "size" && !settings.pixelArt && (
          <SizeStep
            settings={settings}
            onSettings={(change) =>
              setSettings((s) =>
                followKindColors(s, followShape(s, change(s), picture.turned.width, picture.turned.height)),
              )
            }
            plan={plan}
            units={editor.units}
          />
        )}
        {settings.step === "colors" && !settings.pixelArt && (
          <ColorsStep
            settings={settings}
            onSettings={setSettings}
            chart={chart}
            recommended={preview.state.recommended}
            designColors={designColorsOf(design)}
            yarn={yarn}
            lines={
              ready.offers.lineDrawing
                ? {
                    picked: Boolean(background.inEffect?.picked),
                    onPick: thing
                      ? () => {
                          setSettings((s) =>
                            goToStep(
                              s.smartSelect ? s : chooseCrop(s, "thing", picture.turned.width, picture.turned.height),
                              "crop",
                            ),
                          );
                          thing.onOpen();
                        }
                      : null,
                    finding: lines.finding && lines.outline.slow,
                    onStop: () => {
                      lines.outline.stop();
                      setSettings((s) => withChartKind(s, "full"));
                    },
                  }
                : null
            }
          />
        )}
        {settings.step === "prepare" && (
          <PortraitPrepare
            settings={settings}
            onSettings={setSettings}
            background={backgroundState}
            details={keep.offered && keepPanel}
          />
        )}
        {settings.step === "preview" && (
          <PortraitPreview settings={settings} onSettings={setSettings} changed={chart?.portraitChanged} />
        )}
        {settings.step === "colors" && keep.offered && !portrait && keepPanel}
        {preview.state.failed && (
          <p className="vq-photo__banner" role="alert">
            {t("error.photoUnreadable")}
          </p>
        )}
        {problem && (
          <p className="vq-photo__banner" role="alert">
            {t("photo.pictures.cantFlatten")}
          </p>
        )}
        {!preview.state.failed && empty && (
          <p className="vq-photo__banner" role="alert">
            {t(bySubject ? "photo.bg.nothingLeft" : "photo.noColors")}
          </p>
        )}
      </div>
      {colors.pickerPlace && (
        <YarnLinePicker
          t={t}
          library={colors.library}
          projectWeight={settings.project.weight}
          selected={settings.yarn.lineIds}
          onToggle={(id) => setSettings((s) => ({ ...s, yarn: lineToggled(s.yarn, id) }))}
          onClose={() =>
            setSettings((s) => ({
              ...s,
              yarn: pickerClosed(s.yarn, chosenLines(colors.library, s.yarn.lineIds).length),
            }))
          }
          style={colors.pickerPlace}
          top={
            <StashTop
              t={t}
              empty={colors.stash.snapshot.loaded && colors.stash.snapshot.entries.length === 0}
              usable={colors.use.usable.length}
              weight={t(`newPattern.weightWord.${settings.project.weight}`)}
              checked={settings.yarn.stash}
              onToggle={() => setSettings((s) => ({ ...s, yarn: stashTicked(s.yarn) }))}
              onManage={colors.stash.manage}
            />
          }
        />
      )}
      <SizeReadout plan={plan} project={settings.project} units={editor.units} />
      <div className="vq-photo__actions">
        {next && (
          <Button disabled={portrait && !canProceed} onClick={() => setSettings((s) => goToStep(s, next))}>
            {t("photo.next", { step: t(`${portrait ? "portrait" : "photo"}.step.${next}`) })}
          </Button>
        )}
        <PrimaryButton
          className="vq-photo__make"
          disabled={making.busy || preview.state.failed || empty || problem}
          aria-busy={making.busy}
          onClick={making.onMake}
        >
          {making.busy
            ? t(background.subject.status === "working" ? "photo.bg.finishing" : "photo.making")
            : t(portrait ? "portrait.make" : "photo.make")}
        </PrimaryButton>
      </div>
    </section>
  );
}
