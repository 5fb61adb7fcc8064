import { projectCellAspect } from "../../photo";
import { useCore } from "../../shell/core";
import type { ReadFile } from "../../shell/intake";
import { FitChooser } from "./crop/FitChooser";
import { fitApplies } from "./crop/shape";
import { PhotoControls } from "./PhotoControls";
import { PhotoHead } from "./PhotoHead";
import { PhotoPane } from "./PhotoPane";
import { ChartPreview } from "./preview/ChartPreview";
import { PreviewPanes } from "./preview/PreviewPanes";
import type { Ready } from "./ready";
import { paneToolKey } from "./remove/remove-tool";
import { sizeValid, withPortrait } from "./settings/portrait";
import { goToStep } from "./settings/state";
import { Stepper } from "./Stepper";
import { paneToolOf } from "./pane-tool";

/** The ready screen: the header with the steps, the controls column and the photo and chart panes. */
export function PhotoView({ file, onBack, ready }: { file: ReadFile; onBack: () => void; ready: Ready }) {
  const core = useCore();
  const { t } = core;
  const { settings, onSettings: setSettings, portrait, preview, source, chart, plan, place, updating } = ready;
  const canProceed = !preview.state.failed && !source.problem && !source.stale && sizeValid(settings.size);
  const paneTool = paneToolOf(ready);
  const display = (!ready.remove?.holding && ready.remove?.edited) || source.original;
  const portraitBefore = ready.portraitStep.before;
  const sharpenBefore = ready.sharpen.before;
  // Compared charts have the fit chooser above them.
  const fitChooser = settings.step !== "crop" && place && fitApplies(settings) && (
    <FitChooser
      fit={settings.fit}
      place={place}
      cols={plan.cols}
      rows={plan.rows}
      cellAspect={projectCellAspect(settings.project)}
      onFit={(fit) => setSettings((s) => ({ ...s, fit }))}
    />
  );
  return (
    <div
      className="vq-screen vq-photo"
      data-step={settings.step}
      data-preview={updating ? "updating" : chart ? "ready" : "none"}
      data-engine={ready.opened.engine.mode}
    >
      <PhotoHead source={file} portrait={portrait} onBack={onBack}>
        <Stepper
          step={settings.step}
          visited={settings.visited}
          onStep={(step) => setSettings((s) => goToStep(s, step))}
          portrait={portrait ? { canProceed } : null}
        />
      </PhotoHead>
      <div className="vq-photo__body">
        <PhotoControls ready={ready} canProceed={canProceed} />
        <PreviewPanes
          step={settings.step}
          portrait={
            settings.portrait
              ? { shown: settings.portrait.pane, onShown: (pane) => setSettings((s) => withPortrait(s, { pane })) }
              : null
          }
          onPhotoKey={(event) => {
            if (!paneToolKey(paneTool, event, core.platform)) return;
            event.preventDefault();
            event.stopPropagation();
          }}
          photo={display && <PhotoPane ready={ready} display={display} />}
          chart={
            <>
              {portraitBefore && fitChooser}
              <ChartPreview
                chart={chart}
                cellAspect={projectCellAspect(settings.project)}
                updating={updating}
                compare={
                  sharpenBefore
                    ? {
                        chart: sharpenBefore,
                        before: t("sharpen.compare.before"),
                        after: t("sharpen.compare.after"),
                        divider: t("sharpen.compare.divider"),
                      }
                    : portraitBefore
                      ? { chart: portraitBefore, before: t("portrait.before"), after: t("portrait.after") }
                      : null
                }
                changed={settings.portrait?.showChanged && settings.step === "preview" ? chart?.portraitChanged : null}
                onDrawn={preview.onDrawn}
              />
              {portraitBefore && <p className="vq-photo__note vq-photo__same">{t("portrait.same")}</p>}
              {!portraitBefore && fitChooser}
            </>
          }
        />
      </div>
    </div>
  );
}
