// The skein reader's operations: a start analyses the photo once; taps and
// readings work on the kept block grid and answer the reader's snapshot.
import type { SkeinMode, SkeinReading, VisionRequest, VisionSettings } from "../protocol";
import { loadedSkein, wholePicture, type VisionState } from "../state";
import { analysePicture, outline, tappedBlock, type AnalysisPicture } from "./analysis";
import { readYarn, skeinNotes } from "./reading";
import { findPaper, findYarn, tapPaper, tapYarn, type Paper, type Yarn } from "./regions";
import { skeinSettings } from "./settings";

/** What the work on a photo came to: block grids made and the most pixels clustered in one reading. */
export interface SkeinWork {
  blockGrids: number;
  clusterSamples: number;
}

/** The analysis kept between a photo's operations. */
export interface SkeinAnalysis {
  readonly picture: AnalysisPicture;
  paper: Paper | null;
  yarn: Yarn | null;
  readonly work: SkeinWork;
}

const MODES: readonly SkeinMode[] = ["full", "whiteBalanceOnly"];

function skeinMode(mode: unknown): SkeinMode {
  if (mode === undefined) return "full";
  if (!MODES.includes(mode as SkeinMode)) throw new Error(`Unknown skein mode "${String(mode).slice(0, 40)}".`);
  return mode as SkeinMode;
}

/** The reader's answer: what it found and, with a yarn, the yarn's colour. */
function snapshot(analysis: SkeinAnalysis, request: { mode?: SkeinMode; settings?: VisionSettings }): SkeinReading {
  const mode = skeinMode(request.mode);
  const settings = skeinSettings(request.settings);
  const { picture, paper, yarn, work } = analysis;
  const result =
    yarn &&
    readYarn(picture, paper, yarn, mode, settings, (count) => {
      work.clusterSamples = Math.max(work.clusterSamples, count);
    });
  return {
    paper: paper && { outline: outline(picture, paper.blocks), source: paper.source, rgb: paper.rgb },
    yarn: yarn && { outline: outline(picture, yarn.blocks), source: yarn.source },
    result,
    notes: skeinNotes(paper, yarn, result, settings),
  };
}

const analysisOf = (state: VisionState): SkeinAnalysis => loadedSkein(state) as SkeinAnalysis;

/** Analyses a new skein photo in place of the one before and finds its paper and yarn. */
function skeinStart(request: VisionRequest<"skeinStart">, state: VisionState): SkeinReading {
  state.skein = null;
  const picture = analysePicture(wholePicture(request.image));
  const paper = findPaper(picture);
  const analysis: SkeinAnalysis = {
    picture,
    paper,
    yarn: paper && findYarn(picture, paper),
    work: { blockGrids: 1, clusterSamples: 0 },
  };
  const reading = snapshot(analysis, request);
  state.skein = analysis;
  return reading;
}

/** Takes the paper or the yarn from a tap; a yarn tap on the paper changes nothing. */
function skeinTap(request: VisionRequest<"skeinTap">, state: VisionState): SkeinReading {
  const analysis = analysisOf(state);
  if (request.which !== "paper" && request.which !== "yarn")
    throw new Error(`A skein tap is on the "paper" or the "yarn", not "${String(request.which).slice(0, 40)}".`);
  const { picture } = analysis;
  const block = tappedBlock(picture, request.x, request.y);
  if (block < 0) return snapshot(analysis, request);
  if (request.which === "paper") {
    analysis.paper = tapPaper(picture, block);
    if (analysis.yarn?.source !== "tap") analysis.yarn = findYarn(picture, analysis.paper);
  } else if (analysis.paper?.blocks[block]) return { ...snapshot(analysis, request), tapIsPaper: true };
  else analysis.yarn = tapYarn(picture, analysis.paper, block);
  return snapshot(analysis, request);
}

/** Reads the yarn's colour again, in another mode or with other settings. */
function skeinRead(request: VisionRequest<"skeinRead">, state: VisionState): SkeinReading {
  return snapshot(analysisOf(state), request);
}

export const SKEIN_OPERATIONS = { skeinStart, skeinTap, skeinRead };
