// The pattern maker's English texts, merged into the catalogue by the boot's shell table.
import { GARMENT_WORDS_EN, MEASURE_TEXT_EN } from "./measure-text.en";

export const PATTERN_MAKER_TEXT_EN: Readonly<Record<string, string>> = {
  "pm.title": "Pattern maker",
  "pm.home.title": "Pattern maker",
  "pm.home.desc": "Garments made to your measurements.",
  "pm.nav": "Pattern maker",
  "pm.loading": "Opening the pattern maker…",

  "pm.step.garment": "Garment",
  "pm.step.measure": "Measurements",
  "pm.step.colors": "Colors",
  "pm.step.review": "Review",
  "pm.step.backTo": "Back to {step}",
  "pm.steps.label": "Steps",

  "pm.garment.title": "What would you like to make?",
  "pm.garment.sub": "Pick a garment. You'll add your measurements next.",
  "pm.measure.title": "Your measurements",
  "pm.measure.sub": "Measure yourself for your {noun}.",
  "pm.colors.title": "Choose your colors",
  "pm.colors.sub": "Pick a color for each part of your {noun}.",
  "pm.review.title": "Ready to make your pattern?",
  "pm.review.sub": "Check your {noun} before we draft it.",

  "pm.cancel": "Cancel",
  "pm.back": "Back",
  "pm.garment.note": "Everything you choose can be changed later in the wizard.",
  "pm.next.measure": "Next: your measurements",
  "pm.next.colors": "Next: choose colors",
  "pm.next.review": "Next: review",
  "pm.make": "Make my pattern",
  "pm.next.notBuilt": "The colors and review steps are not in this build yet.",
  "pm.measure.check": "Check {field} to go on.",
  "pm.measure.swatchNote": "Enter the counts from your washed swatch.",
  "pm.measure.noteIn": "{size}, {fit}, {stitches} stitches per inch",
  "pm.measure.noteCm": "{size}, {fit}, {stitches} stitches per cm",
  "pm.colors.note": "You can come back and change any color.",
  "pm.review.note": "Takes a few seconds. Saved as a normal pattern you own.",

  "pm.reset.audience": "Measurements reset for {audience} sizes.",
  "pm.reset.size": "Measurements reset to {size}.",

  "pm.failure.title": "We couldn't draft this one",
  "pm.failure.text":
    "We couldn't make a pattern from these choices. Go back to your measurements, check your gauge and lengths, then try again.",
  "pm.failure.check": "Check my measurements",
  "pm.renderFailure.title": "Something went wrong on this screen",

  "pm.beta.badge": "Beta",
  "pm.beta.title": "Pattern maker is in beta",
  "pm.beta.body":
    "The pattern maker is new and still in beta. Please check your pattern and make a gauge swatch before you start.",
  "pm.beta.gotIt": "Got it",
  "pm.beta.support": "Contact support",
  "pm.beta.printLine": "Made with the pattern maker (beta): please check the pattern and make a gauge swatch.",

  "pm.garment.choose": "Choose a garment",
  "pm.garment.count": "Garments: {count}",
  "pm.garment.empty": "No garments are available right now. Please try again later.",
  "pm.garment.soon": "Coming soon",
  "pm.garment.soonLabel": "{name}, Coming soon",
  "pm.garment.chosen": "Chosen",
  "pm.garment.preview": "Digital preview",
  "pm.garment.descLabel": "Garment description",
  "pm.garment.sizes": "Sizes included",
  "pm.garment.sizeRange": "{audience} {from} to {to}",
  "pm.garment.selected": "Selected",
  "pm.group.tops": "Tops",
  "pm.group.bottoms": "Bottoms",
  "pm.group.accessories": "Accessories",
  "pm.group.garments": "Garments",
  "pm.group.soon": "Coming soon",
  "pm.group.count": "{group} ({count})",

  "pm.audience.mens": "Men's",
  "pm.audience.womens": "Women's",
  "pm.audience.adults": "Adults",
  "pm.audience.everyone": "All ages",
  "pm.audience.childrens": "Children's",

  "pm.size.child": "Child",
  "pm.size.youth": "Youth",
  "pm.size.teen": "Teen",
  "pm.size.adult-s": "Adult S",
  "pm.size.adult-m": "Adult M",
  "pm.size.adult-l": "Adult L",

  "pm.garment.varsity.name": "Varsity jacket",
  "pm.garment.varsity.blurb": "A snap-front jacket with striped collar, cuffs and waistband.",
  "pm.garment.varsity.desc":
    "A classic varsity jacket with a snap band down the front, welt pockets and striped ribbing at the collar, cuffs and waistband. Each piece is its own chart, so you can add letters or a picture to the back.",
  "pm.garment.pullover.name": "Pullover sweater",
  "pm.garment.pullover.blurb": "A crew-neck sweater with ribbed hem and cuffs.",
  "pm.garment.pullover.desc":
    "A relaxed crew-neck pullover with set-in sleeves and ribbing at the hem, cuffs and neck. The plain back and front are ready for your own colorwork.",
  "pm.garment.cardigan.name": "Cardigan",
  "pm.garment.cardigan.blurb": "A V-neck cardigan with buttons and patch pockets.",
  "pm.garment.cardigan.desc":
    "A V-neck cardigan with a buttoned front band, ribbed hem and cuffs, and patch pockets you can leave off.",
  "pm.garment.hat.name": "Hat",
  "pm.garment.hat.blurb": "A beanie, a slouchy hat or an earflap hat.",
  "pm.garment.hat.desc":
    "A hat worked to your head size: a fitted beanie with a ribbed or folded brim, a slouchy hat, or an earflap hat with an edged border.",
  "pm.garment.scarf.name": "Scarf",
  "pm.garment.scarf.blurb": "A scarf, an infinity loop or a wide wrap.",
  "pm.garment.scarf.desc":
    "A straight scarf with fringe, an infinity scarf joined into a loop, or a wide wrap. Sizes run from child to adult.",
  "pm.garment.poncho.name": "Poncho",
  "pm.garment.poncho.blurb": "Two panels or a circle, to pull over your head.",
  "pm.garment.poncho.desc":
    "A poncho made of two joined rectangles or worked as a circle from the neck, sized to your shoulders and the length you like.",
  "pm.garment.pants.name": "Lounge pants",
  "pm.garment.pants.blurb": "Comfortable pants with a casing and cuffs.",
  "pm.garment.pants.desc":
    "Relaxed lounge pants with an elastic casing at the waist, ribbed cuffs and, for adults, an optional drawstring.",
  "pm.garment.skirt.name": "Skirt",
  "pm.garment.skirt.blurb": "An A-line, tiered or pencil skirt.",
  "pm.garment.skirt.desc":
    "A skirt with a ribbed waistband in an A-line, tiered or pencil shape, at the length you choose.",
  "pm.garment.dress.name": "Fit-and-flare dress",
  "pm.garment.dress.blurb": "A fitted bodice with a flared skirt.",
  "pm.garment.dress.desc":
    "A dress with a fitted bodice, a flared skirt from the waist and bands at the neck and armholes.",
  "pm.garment.overalls.name": "Overalls",
  "pm.garment.overalls.blurb": "Overalls with a bib, straps and pockets.",
  "pm.garment.overalls.desc":
    "Overalls with a front and back bib, straps with buttons, a bib pocket, hip pockets and ribbed cuffs.",
  "pm.garment.zipHoodHoodie.name": "Zip-up hood hoodie",
  "pm.garment.zipHoodHoodie.blurb": "A hoodie whose hood zips up over the face.",
  "pm.garment.zipHoodHoodie.desc":
    "A hoodie with a hood that zips closed over the face, a kangaroo pocket, striped ribbing and room for your own lettering.",

  "pm.garment.varsity.alt": "A varsity jacket with striped collar, cuffs and waistband",
  "pm.garment.img.varsity-womens.alt": "A women's varsity jacket with striped collar, cuffs and waistband",
  "pm.garment.img.varsity-kids.alt": "A children's varsity jacket with striped ribbing",
  "pm.garment.img.pullover-mens.alt": "A crew-neck pullover sweater",
  "pm.garment.img.pullover-kids.alt": "A children's pullover sweater",
  "pm.garment.img.cardigan-mens.alt": "A V-neck cardigan with buttons and pockets",
  "pm.garment.img.beanie.alt": "A beanie with a ribbed brim",
  "pm.garment.img.slouchy-hat.alt": "A slouchy hat",
  "pm.garment.img.earflap-hat.alt": "An earflap hat",
  "pm.garment.img.scarf.alt": "A scarf with fringe",
  "pm.garment.img.infinity-scarf.alt": "An infinity scarf",
  "pm.garment.img.wrap.alt": "A wide wrap with fringe",
  "pm.garment.img.poncho-circle.alt": "A circular poncho",
  "pm.garment.img.poncho-two-panel.alt": "A poncho made of two panels",
  "pm.garment.img.poncho-kids.alt": "A children's poncho",
  "pm.garment.img.lounge-pants-adult.alt": "Lounge pants with cuffs",
  "pm.garment.img.lounge-pants-kids.alt": "Children's lounge pants",
  "pm.garment.img.dress.alt": "A fit-and-flare dress",
  "pm.garment.img.skirt.alt": "An A-line skirt with a waistband",
  "pm.garment.img.overalls.alt": "Overalls with a bib and straps",
  "pm.garment.img.zipHoodHoodie.alt": "A zip-up hood hoodie",
  ...MEASURE_TEXT_EN,
  ...GARMENT_WORDS_EN,
};

// Combining a garment saved as separate piece files.
export { COMBINE_TEXT_EN } from "./combine/text.en";
// The finished garment: its dock, toggle and dialog.
export { FINISHED_TEXT_EN } from "./finished/text.en";
