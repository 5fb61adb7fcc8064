// Behaviours of the chart tools: Tidy rows and colors (opening the review and
// its own buttons, which act only while it is open), close lines, region
// shading and Add outline.
import { chartTools } from "../chart-tools";
import type { EditorCore } from "../core/core";
import { canEdit } from "../gateway/editability";
import type { Behaviours, CommandBehaviour } from "../gateway/behaviour";

export function enhanceBehaviours(core: EditorCore): Behaviours {
  const review = () => chartTools(core).enhance;
  const whileOpen = (run: () => void, extra: () => boolean = () => true): CommandBehaviour => ({
    isEnabled: () => review().state.open && extra(),
    run,
  });
  const hasPlaces = () => (review().state.reply?.places.count ?? 0) > 0;
  return {
    "chart.enhance": { isEnabled: () => canEdit(core), run: () => review().start() },
    "chart.enhance.apply": whileOpen(
      () => review().apply(),
      () => !review().state.busy && (review().state.reply?.indices.length ?? 0) > 0,
    ),
    "chart.enhance.cancel": whileOpen(() => review().close()),
    "chart.enhance.nextPlace": whileOpen(() => review().goToPlace(1), hasPlaces),
    "chart.enhance.prevPlace": whileOpen(() => review().goToPlace(-1), hasPlaces),
    "chart.enhance.putBack": whileOpen(
      () => review().putBack(),
      () => review().state.place >= 0 && !review().state.busy,
    ),
  };
}

export function closeLinesBehaviours(core: EditorCore): Behaviours {
  return {
    "chart.closeLines": { isEnabled: () => canEdit(core), run: () => chartTools(core).closeLines.start() },
  };
}

export function shadingBehaviours(core: EditorCore): Behaviours {
  return {
    "chart.shade": {
      isEnabled: () => canEdit(core) && (!!core.doc.selection || !!core.live.float),
      disabledReasonKey: () => (canEdit(core) ? "toast.nothingSelected" : null),
      run: () => chartTools(core).shading.start(),
    },
  };
}

export function outlineBehaviours(core: EditorCore): Behaviours {
  const tool = () => chartTools(core).outline;
  return {
    "edit.outline": { isEnabled: () => canEdit(core), run: () => tool().start() },
    "edit.outline.apply": {
      isEnabled: () => canEdit(core) && (tool().state?.plan?.changes.length ?? 0) > 0,
      run: () => void tool().apply(),
    },
    "edit.outline.cancel": { isEnabled: () => tool().state !== null, run: () => tool().cancel() },
  };
}
