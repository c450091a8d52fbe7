/*
 * Describes one small handcart twice: as a model put together with Builder, and as a fixed
 * instructions text that refers to the same bricks by id. FaultyProduct makes a product of the
 * model and then hangs the text on its only sub-model. Nothing derives the text from the model, so
 * a brick that is moved, recoloured or reordered in CartModel has to be changed by hand in the
 * text too. Some of the faults also show in the model's steps, such as a mount and a brick sharing
 * one step; others, such as the range "Lamp", are in the text alone.
 */
#include "samples/model/Builder.h"
#include "samples/products/Catalogue.h"

namespace QudaPlatform::Samples {
namespace {

/// A handcart and its flag. The file below uses these bricks, so the bundles hold its parts.
Model CartModel() {
    // The seed is 900915 * 1792 = 1614439680, which is 603a6500 in hexadecimal, the group with
    // which the ids in the text below begin. Changing the product number or the sub-model's index
    // changes the seed but not the text, and the two would no longer agree.
    Model model("Handcart", SeedOf(Sku::FAULTY));
    // The names of the two paths, "Cart" and "Flag", are also the names of the two sub-builds in
    // the text, where both hang on the single step "Handcart 1".
    AddPath(model, "Cart", [](Builder& b) {
        // Brick 00 of the text. A grid unit is 0.8 along x and z and 0.32 along y, and the text
        // gives the middle of the footprint: 4 * 0.8 / 2 = 1.6 and 6 * 0.8 / 2 = 2.4, hence
        // "1.6,0,2.4". The longer side runs along z, which the text records as a quarter turn
        // about y.
        b.Step().Put(DarkGrey, Plate(4, 6), {0, 0, 0});
        // The red brick comes before the post, as in the text, where they are bricks 01 and 02.
        // The post is built at its own origin and takes its place from the mount: its brick at
        // {0,0,0} lands on {3,1,5}, which the text writes as (3 + 0.5) * 0.8 = 2.8, 1 * 0.32 =
        // 0.32 and (5 + 0.5) * 0.8 = 4.4.
        b.Step()
            .Put(Red, Brick(2, 2), {0, 1, 0})
            .Mount("Post", [](Builder& post) { post.Step().Put(Yellow, Brick(1, 1), {0, 0, 0}); }, {{{3, 1, 5}}});
        // Covers studs 2 to 3 along x and 3 to 4 along z, right up to the post at z 5, so a larger
        // brick here would run into it. The extra view lifts the brick by three plates, which is
        // the explosion position of 3 * 0.32 = 0.96 in the text's "Lifted".
        b.Step().Put(Blue, Brick(2, 2), {2, 1, 3}).With("basicCustomization").AlsoShow({0, 3, 0});
        // Height 4 is the plate's 1 plus the 3 of the red brick on which the slope rests. The text
        // has the same place as 4 * 0.32 = 1.28, and its explosion "Roof" raises the slope by a
        // further 2.
        b.Step().Put(Green, Slope(2), {0, 4, 0}).Explode();
    });
    // In the text these two bricks make up bag 2, while the cart, the post and the spare are in
    // bag 1. A brick added to either path needs an entry both among the text's bricks and in one
    // of its bags.
    AddPath(model, "Flag", [](Builder& b) {
        // Starts at stud 6, two clear of the cart, whose plate ends with stud 3, so the flag
        // stands by itself and the paths do not touch.
        b.Step().Put(White, Plate(2, 2), {6, 0, 0});
        // One stud by two with the longer side along z, so it has the same quarter turn in the
        // text as the cart's plate. The spare is of the same design and colour but lies unturned
        // at the origin; the ids, not the look, tell the two apart.
        b.Step().Put(Orange, Brick(1, 2), {6, 1, 0}).Explode();
    });
    // A spare, which is packed but never built.
    model.Bricks.push_back({.Item = Brick(1, 2), .Main = Orange, .Bag = 1});
    // The text counts eight bricks: five from the cart, two from the flag and the spare, which
    // comes last so that the placed ones keep numbers 00 to 06. For brick n the part's id ends in
    // 8 * n and the bone's in 256 * n, both in hexadecimal: brick 7 has part 38 and bone 700. An
    // item number is the design number followed by the material in three digits, so 720604 in
    // material 4 is 720604004, and a new colour changes both.
    return model;
}

/// The handcart as a careless author might have left it, in final instructions:
/// - "Cart 1" pulls off "Spare", a brick that no step builds;
/// - "Cart 2" mounts the post and also brings a brick of its own, whose design is of revision "12";
/// - "Cart 3" lets the builder choose, and yet brings a brick, and its extra view shows the brick as another shape;
/// - "Cart 4" pulls the roof off without an arrow to show the way back;
/// - the range "Lamp" ends on the step on which it starts;
/// - no step ends on a high.
constexpr std::string_view FAULTY_INSTRUCTIONS = R"xml(<ZEMORA versionMajor="9" versionMinor="0" name="Handcart">
 <Bricks>
  <Brick uuid="603a6500-00c1-4a00-9b00-000000000000" designID="720604;1" itemNos="720604004">
   <Part uuid="603a6500-00c2-4a00-9b00-000000000000" designID="720604;1" materials="4:ShinyPlastic">
    <Bone uuid="603a6500-00c3-4a00-9b00-000000000000" position="1.6,0,2.4" rotation="0,0.707107,0,0.707107" />
   </Part>
  </Brick>
  <Brick uuid="603a6500-00c1-4a00-9b00-000000000001" designID="710202;12" itemNos="710202010">
   <Part uuid="603a6500-00c2-4a00-9b00-000000000008" designID="710202;1" materials="10:ShinyPlastic">
    <Bone uuid="603a6500-00c3-4a00-9b00-000000000100" position="0.8,0.32,0.8" rotation="0,0,0,1" />
   </Part>
  </Brick>
  <Brick uuid="603a6500-00c1-4a00-9b00-000000000002" designID="710101;1" itemNos="710101013">
   <Part uuid="603a6500-00c2-4a00-9b00-000000000010" designID="710101;1" materials="13:ShinyPlastic">
    <Bone uuid="603a6500-00c3-4a00-9b00-000000000200" position="2.8,0.32,4.4" rotation="0,0,0,1" />
   </Part>
  </Brick>
  <Brick uuid="603a6500-00c1-4a00-9b00-000000000003" designID="710202;1" itemNos="710202019">
   <Part uuid="603a6500-00c2-4a00-9b00-000000000018" designID="710202;1" materials="19:ShinyPlastic">
    <Bone uuid="603a6500-00c3-4a00-9b00-000000000300" position="2.4,0.32,3.2" rotation="0,0,0,1" />
   </Part>
  </Brick>
  <Brick uuid="603a6500-00c1-4a00-9b00-000000000004" designID="790202;1" itemNos="790202015">
   <Part uuid="603a6500-00c2-4a00-9b00-000000000020" designID="790202;1" materials="15:ShinyPlastic">
    <Bone uuid="603a6500-00c3-4a00-9b00-000000000400" position="0.8,1.28,0.8" rotation="0,0,0,1" />
   </Part>
  </Brick>
  <Brick uuid="603a6500-00c1-4a00-9b00-000000000005" designID="720202;1" itemNos="720202001">
   <Part uuid="603a6500-00c2-4a00-9b00-000000000028" designID="720202;1" materials="1:ShinyPlastic">
    <Bone uuid="603a6500-00c3-4a00-9b00-000000000500" position="5.6,0,0.8" rotation="0,0,0,1" />
   </Part>
  </Brick>
  <Brick uuid="603a6500-00c1-4a00-9b00-000000000006" designID="710201;1" itemNos="710201012">
   <Part uuid="603a6500-00c2-4a00-9b00-000000000030" designID="710201;1" materials="12:ShinyPlastic">
    <Bone uuid="603a6500-00c3-4a00-9b00-000000000600" position="5.2,0.32,0.8" rotation="0,0.707107,0,0.707107" />
   </Part>
  </Brick>
  <Brick uuid="603a6500-00c1-4a00-9b00-000000000007" designID="710201;1" itemNos="710201012">
   <Part uuid="603a6500-00c2-4a00-9b00-000000000038" designID="710201;1" materials="12:ShinyPlastic">
    <Bone uuid="603a6500-00c3-4a00-9b00-000000000700" position="0,0,0" rotation="0,0,0,1" />
   </Part>
  </Brick>
 </Bricks>
 <Bags>
  <NumberedBag uuid="603a6500-00c8-4a00-9b00-000000000001" name="1">
   <Brick brickRef="603a6500-00c1-4a00-9b00-000000000000" />
   <Brick brickRef="603a6500-00c1-4a00-9b00-000000000001" />
   <Brick brickRef="603a6500-00c1-4a00-9b00-000000000002" />
   <Brick brickRef="603a6500-00c1-4a00-9b00-000000000003" />
   <Brick brickRef="603a6500-00c1-4a00-9b00-000000000004" />
   <Brick brickRef="603a6500-00c1-4a00-9b00-000000000007" />
  </NumberedBag>
  <NumberedBag uuid="603a6500-00c8-4a00-9b00-000000000002" name="2">
   <Brick brickRef="603a6500-00c1-4a00-9b00-000000000005" />
   <Brick brickRef="603a6500-00c1-4a00-9b00-000000000006" />
  </NumberedBag>
  <LooseBag uuid="603a6500-00c8-4a00-9b00-000000000000" name="Loose bricks" />
 </Bags>
 <BuildingInstructions>
  <BuildingInstruction name="Handcart" uuid="603a6500-00c4-4a00-9b00-000000000001">
   <Steps name="Handcart" preferredFitting="subBuild" cameraType="Standard" visibleFitting="-1.2188,-1.9167,1.1666,5.8088,2.5836,2.2135">
    <Step uuid="603a6500-00c5-4a00-9b00-000000000002" name="Handcart 1" cameraType="Standard" cameraFocusPoint="2.295,0.3334,1.6901" cameraDistance="21.2" rotation="0,0,0" visibleFitting="-1.2188,-1.9167,1.1666,5.8088,2.5836,2.2135" inBricksFitting="-1.2188,-1.9167,1.1666,5.8088,2.5836,2.2135" subBuildFitting="-1.2188,-1.9167,1.1666,5.8088,2.5836,2.2135">
     <SubBuild uuid="603a6500-00c4-4a00-9b00-000000000003" name="Cart" preferredFitting="visible" cameraType="Standard" visibleFitting="-1.4173,-1.3901,1.6947,5.0783,2.7523,2.6772">
      <Step uuid="603a6500-00c5-4a00-9b00-000000000004" name="Cart 1" cameraType="Standard" cameraFocusPoint="1.6,0.245,2.4" cameraDistance="21.2" rotation="0,0,0" visibleFitting="-1.3768,-1.3639,1.7005,4.5768,1.8539,3.0995" inBricksFitting="-1.3768,-1.3639,1.7005,4.5768,1.8539,3.0995" subBuildFitting="-1.4173,-1.3901,1.6947,5.0783,2.7523,2.6772">
       <In brickRef="603a6500-00c1-4a00-9b00-000000000000" />
       <Explode uuid="603a6500-00c7-4a00-9b00-000000000004" name="Spare" explosionPosition="0,2,0">
        <Part partRef="603a6500-00c2-4a00-9b00-000000000038" />
        <Arrow boneRef="603a6500-00c3-4a00-9b00-000000000700" position="-0.4,0,0" headTip="true" headTangent="0,-1,0" tailTangent="0,-1,0" headOffset="-0.17" />
       </Explode>
      </Step>
      <Step uuid="603a6500-00c5-4a00-9b00-000000000005" name="Cart 2" cameraType="Standard" cameraFocusPoint="1.7036,0.3364,2.3939" cameraDistance="21.2" rotation="0,0,0" visibleFitting="-1.3831,-1.3694,1.7008,4.7903,2.0422,3.0869" inBricksFitting="-1.0773,-0.4389,1.3848,4.6696,2.1191,3.2071" subBuildFitting="-1.4173,-1.3901,1.6947,5.0783,2.7523,2.6772">
       <In brickRef="603a6500-00c1-4a00-9b00-000000000001" />
       <SubBuild uuid="603a6500-00c4-4a00-9b00-000000000006" name="Post" preferredFitting="subBuild" cameraType="Standard" visibleFitting="2.0509,0.2111,4.4556,3.5491,1.5589,4.3444">
        <Step uuid="603a6500-00c5-4a00-9b00-000000000007" name="Post 1" cameraType="Standard" cameraFocusPoint="2.8,0.885,4.4" cameraDistance="21.2" rotation="0,0,0" visibleFitting="2.0509,0.2111,4.4556,3.5491,1.5589,4.3444" inBricksFitting="2.0509,0.2111,4.4556,3.5491,1.5589,4.3444" subBuildFitting="2.0509,0.2111,4.4556,3.5491,1.5589,4.3444">
         <In brickRef="603a6500-00c1-4a00-9b00-000000000002" />
        </Step>
       </SubBuild>
      </Step>
      <Step uuid="603a6500-00c5-4a00-9b00-000000000008" name="Cart 3" cameraType="Standard" cameraFocusPoint="1.7036,0.3364,2.3939" cameraDistance="21.2" rotation="0,0,0" visibleFitting="-1.3831,-1.3694,1.7008,4.7903,2.0422,3.0869" inBricksFitting="1.0547,-0.0671,3.0776,3.7453,1.8371,3.3224" subBuildFitting="-1.4173,-1.3901,1.6947,5.0783,2.7523,2.6772">
       <In brickRef="603a6500-00c1-4a00-9b00-000000000003" />
       <Behaviors>
        <basicCustomization />
       </Behaviors>
       <ExtraView uuid="603a6500-00c6-4a00-9b00-000000000001" name="ExtraView" cameraType="Standard" cameraFocusPoint="1.7584,0.4717,2.3157" cameraDistance="21.2" rotation="0,0,0" visibleFitting="-1.3863,-1.3775,1.7055,4.9031,2.321,2.9258" inBricksFitting="0.9105,0.0897,3.2548,3.9031,2.674,3.1257" subBuildFitting="-1.4173,-1.3901,1.6947,5.0783,2.7523,2.6772">
        <Explode uuid="603a6500-00c7-4a00-9b00-000000000001" name="Lifted" explosionPosition="0,0.96,0">
         <Part partRef="603a6500-00c2-4a00-9b00-000000000018" />
         <PartVariant partRef="603a6500-00c2-4a00-9b00-000000000018" variantID="710201;1" />
        </Explode>
       </ExtraView>
      </Step>
      <Step uuid="603a6500-00c5-4a00-9b00-000000000009" name="Cart 4" cameraType="Standard" cameraFocusPoint="2.0375,1.4615,1.7465" cameraDistance="23.2902" rotation="0,0,0" visibleFitting="-1.5828,-1.3936,1.6692,5.6578,4.3165,1.8238" inBricksFitting="-0.8424,1.2288,1.0412,2.479,4.5516,0.5066" subBuildFitting="-1.5828,-1.3936,1.6692,5.6578,4.3165,1.8238">
       <In brickRef="603a6500-00c1-4a00-9b00-000000000004" />
       <Explode uuid="603a6500-00c7-4a00-9b00-000000000002" name="Roof" explosionPosition="0,2,0">
        <Part partRef="603a6500-00c2-4a00-9b00-000000000020" />
       </Explode>
      </Step>
      <StartImageView uuid="603a6500-00c6-4a00-9b00-000000000002" name="StartImageView" cameraType="Standard" cameraFocusPoint="1.7469,0.6081,2.1903" cameraDistance="21.2" rotation="0,0,0" visibleFitting="-1.8351,-1.6787,1.6506,5.3288,2.8948,2.73" inBricksFitting="-1.8351,-1.6787,1.6506,5.3288,2.8948,2.73" subBuildFitting="-1.8351,-1.6787,1.6506,5.3288,2.8948,2.73" />
     </SubBuild>
     <SubBuild uuid="603a6500-00c4-4a00-9b00-00000000000a" name="Flag" preferredFitting="visible" cameraType="Standard" visibleFitting="4.2036,-0.3216,0.7232,6.8939,1.5805,0.9696">
      <Step uuid="603a6500-00c5-4a00-9b00-00000000000b" name="Flag 1" cameraType="Standard" cameraFocusPoint="5.6,0.245,0.8" cameraDistance="21.2" rotation="0,0,0" visibleFitting="4.3464,-0.4805,0.5467,6.8536,0.9705,1.0533" inBricksFitting="4.3464,-0.4805,0.5467,6.8536,0.9705,1.0533" subBuildFitting="4.2036,-0.3216,0.7232,6.8939,1.5805,0.9696">
       <In brickRef="603a6500-00c1-4a00-9b00-000000000005" />
      </Step>
      <Step uuid="603a6500-00c5-4a00-9b00-00000000000c" name="Flag 2" cameraType="Standard" cameraFocusPoint="5.5446,1.6839,0.7966" cameraDistance="21.2" rotation="0,0,0" visibleFitting="3.9104,0.022,1.0829,7.1789,3.3458,0.5103" inBricksFitting="3.8956,0.3803,1.182,6.5384,3.4738,0.3695" subBuildFitting="3.9104,0.022,1.0829,7.1789,3.3458,0.5103">
       <In brickRef="603a6500-00c1-4a00-9b00-000000000006" />
       <Explode uuid="603a6500-00c7-4a00-9b00-000000000003" name="Flag" explosionPosition="0,2,0">
        <Part partRef="603a6500-00c2-4a00-9b00-000000000030" />
        <Arrow boneRef="603a6500-00c3-4a00-9b00-000000000600" position="-0.4,0,0" headTip="true" headTangent="0,-1,0" tailTangent="0,-1,0" headOffset="-0.17" />
       </Explode>
      </Step>
      <StartImageView uuid="603a6500-00c6-4a00-9b00-000000000003" name="StartImageView" cameraType="Standard" cameraFocusPoint="5.5479,0.6308,0.8447" cameraDistance="21.2" rotation="0,0,0" visibleFitting="4.1287,-0.3727,0.7147,6.9671,1.6342,0.9747" inBricksFitting="4.1287,-0.3727,0.7147,6.9671,1.6342,0.9747" subBuildFitting="4.1287,-0.3727,0.7147,6.9671,1.6342,0.9747" />
     </SubBuild>
    </Step>
   </Steps>
   <VisibilityRanges>
    <VisibilityRange name="Lamp" visibilityState="Hidden" startStepRef="603a6500-00c5-4a00-9b00-000000000008" endStepRef="603a6500-00c5-4a00-9b00-000000000008">
     <Brick brickRef="603a6500-00c1-4a00-9b00-000000000003" />
    </VisibilityRange>
   </VisibilityRanges>
  </BuildingInstruction>
 </BuildingInstructions>
</ZEMORA>
)xml";

} // namespace

// Catalogue() does not list this product, so it is not among those that `quda-samples` writes.
Product FaultyProduct() {
    Product product = ProductOf(Sku::FAULTY, "Faulty handcart", {CartModel()});
    // ProductOf makes one sub-model for each model, and exactly one is passed, so front() has
    // something to return. It is taken by reference because the settings below must reach the
    // product that is returned, not a copy.
    SubModel& subModel = product.SubModels.front();
    subModel.Maturity = "Final Release";
    // The conversion is spelled out because a string_view does not turn into a std::string by
    // itself. The sub-model gets its own copy of the text, and the constant stays as it is.
    subModel.HandWrittenFile = std::string(FAULTY_INSTRUCTIONS);
    return product;
}

} // namespace QudaPlatform::Samples
