<?xml version="1.0" encoding="UTF-8"?>
<TreatmentChart Name="Demo" Version="1" Locale="en">
	<PaperSetting PaperSize="A4" Orientation="Portrait" MarginTop="10" MarginBottom="11" MarginLeft="12" MarginRight="13" HeaderHeight="30.250" FooterHeight="15"/>
	<Header FontFamily="DejaVu Sans" FontSize="9pt" HorizontalAlignment="" VerticalAlignment="">
		<Label Content="Chart No." FontSize="10pt" FontStyle="Bold|Italic" FontColor="#ff0000" ItemType="0" Left="10" Top="5.500" Width="60" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Label ItemType="0" Left="0" Top="0" Width="0" Height="0" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
	</Header>
	<Footer FontFamily="" FontSize="" HorizontalAlignment="Left" VerticalAlignment="">
		<Line LineStyle="1" Stroke="#000000" StrokeOpacity="1" StrokeThickness="0.500" X1="0" Y1="0" X2="186" Y2="0"/>
	</Footer>
	<PageContent FontFamily="DejaVu Sans" FontSize="" HorizontalAlignment="" VerticalAlignment="">
		<!---->
		<!-- Patient Information -->
		<Label FontSize="10pt" FontStyle="Bold|Italic" FontColor="#ff0000" ItemType="2" Left="10" Top="5.500" Width="60" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<!---->
		<!-- Text Box Item -->
		<TextBox PlaceholderText="Notes" Left="0" Top="0" Width="100.125" Height="0" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"><![CDATA[<p>Bracket ]]]]><![CDATA[> bonded</p>]]></TextBox>
		<!---->
		<!-- Image Box Item -->
		<ImageBox Source="K0001_ceph.png" Left="0" Top="0" Width="0" Height="0" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<!---->
		<!-- Tooth Code Item -->
		<ToothBox Left="0" Top="0" Width="0" Height="0" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0">
			<SelectedToothCode>11</SelectedToothCode>
			<SelectedToothCode>48</SelectedToothCode>
			<SelectedOcclusionToothCode>18_3</SelectedOcclusionToothCode>
		</ToothBox>
		<!---->
		<!-- Treatment Category Item -->
		<TreatmentCategory PlaceholderText="Category" Left="0" Top="0" Width="0" Height="0" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0">
			<Category1>Fixed</Category1>
			<Category2></Category2>
			<Category3></Category3>
		</TreatmentCategory>
		<!---->
		<!-- Annotation -->
		<Annotations>
			<FreeDraw LineStyle="0" Stroke="#ff0000" StrokeOpacity="0" StrokeThickness="0">
				<Points>1,2 3,4</Points>
			</FreeDraw>
			<Lines LineStyle="0" Stroke="#ff0000" StrokeOpacity="0" StrokeThickness="0">
				<Points>0,0 50,50</Points>
			</Lines>
			<Ellipse Left="4" Top="0" Width="0" Height="0" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
			<Rectangle Left="3" Top="0" Width="0" Height="0" Fill="" FillOpacity="0" LineStyle="0" Stroke="#00ff00" StrokeOpacity="0" StrokeThickness="0"/>
		</Annotations>
	</PageContent>
</TreatmentChart>
